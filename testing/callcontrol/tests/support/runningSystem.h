#pragma once
// The system as run.sh starts it, against the test's private kernel
// server: the exchange simulator, brol and the real ralo, rooted in the
// test's own folder.

#include "raloprogram.h"
#include "testpeersserver.h"

#include "support/oselTestSupport.h"

#include <string>
#include <sys/types.h>
#include <vector>

// What must come may take long on a loaded machine.
const int runningPatienceMs = 60000;

class RunningSystemTest : public OselRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A program of the build, rooted like the others; its output goes to
  // <root>/<name>.out.
  pid_t run(const std::string& program, const std::string& name, const std::vector<std::string>& arguments = {});
  std::string output(const std::string& name) const;
  bool said(const std::string& name, const std::string& text) const;
  void startBrol();

  TestPeerServerC server_;
  RaloProgramC ralo_;
  pid_t exchange_ = -1;
  pid_t brol_ = -1;
};

bool runningsystem__eventually(const std::function<bool()>& check, int limitMs = runningPatienceMs);
