// main() of every test program: safe settings first, so a test binary run by
// hand never changes the machine's clock or scheduling.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("OSEL_NO_RT", "1", 0);
  setenv("OSEL_NO_CLOCK_SET", "1", 0);
  setenv("TEST_BINARY_DIR", OSEL_TEST_BINARY_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
