// The client side of telnet: a session of the listener runs the client
// parser on its socket and logs in to the "server" that the test's raw
// connection plays, answering its options and prompts.

#include "support/telnetTestSupport.h"

#include "IaTlnClientParserC.h"

#include "ArTypData.h"

#include <unistd.h>

namespace clientparser_test {

class ClientSessionC : public DlSkcSrvC {
 public:
  ~ClientSessionC() override { delete parser_; }
  void firstSrvAction() override { parser_ = new IaTlnClientParserC(myServerSocketP, "admin", "secret"); }
  void processInput(ArTypDataStruct*& data) override {
    loggedIn = parser_->handleData(data);
    if (loggedIn && data != nullptr)
      sessionBytes.append(reinterpret_cast<const char*>(data->getData()), data->dataLen);
  }

  static bool loggedIn;
  // What the parser left for the session once logged in.
  static std::string sessionBytes;

 private:
  IaTlnClientParserC* parser_ = nullptr;
};

bool ClientSessionC::loggedIn = false;
std::string ClientSessionC::sessionBytes;

class TelnetClientParser : public TelnetTest {
 protected:
  DlSkcSrvC* createSession() override { return new ClientSessionC(); }

  struct StepS {
    const char* name;
    std::string fromServer;
    std::string answer;  // what the client sends back
    bool loggedIn;
  };
  // Each step's bytes go out once the answer of the one before came.
  void run(int server, const std::vector<StepS>& steps) {
    for (const StepS& step : steps) {
      SCOPED_TRACE(step.name);
      tlntest__write(server, step.fromServer);
      const std::string answer = step.answer.empty() ? readUntil(server, "", 400) : readUntil(server, step.answer);
      EXPECT_EQ(answer, step.answer);
      EXPECT_TRUE(pumpUntil([&] { return ClientSessionC::loggedIn == step.loggedIn; }));
    }
  }
};

TEST_F(TelnetClientParser, AnswersOptionsAndPromptsUntilTheLoginEnds) {
  const int server = connectClient();
  ASSERT_GE(server, 0);
  const std::vector<StepS> steps = {
      {"DO SUPPRESS-GO-AHEAD", tlntest__bytes({255, 253, 3}), tlntest__bytes({255, 251, 3}), false},
      {"DO SUPPRESS-GO-AHEAD again", tlntest__bytes({255, 253, 3}), "", false},
      {"DO ECHO", tlntest__bytes({255, 253, 1}), "", false},
      {"DO of another option", tlntest__bytes({255, 253, 24}), tlntest__bytes({255, 252, 24}), false},
      {"WILL and WONT", tlntest__bytes({255, 251, 1, 255, 252, 3}), "", false},
      {"DONT of another option", tlntest__bytes({255, 254, 31}), tlntest__bytes({255, 252, 31}), false},
      {"DONT ECHO", tlntest__bytes({255, 254, 1}), tlntest__bytes({255, 252, 1, 255, 253, 1}), false},
      {"a prompt it does not know", "login: ", "", false},
      {"the user name prompt in capitals, a NUL within", std::string("\r\nUSER\0NAME: ", 13),
       tlntest__bytes({255, 254, 1}) + "admin\r\n", false},
      {"the password prompt", "Password: ", "secret\r\n" + tlntest__bytes({255, 253, 1}), false},
      {"the password's echo", "******", "", false},
      {"the end of that line", "\r\nMAIN MENU\r\n", "", true},
      {"the session's bytes", "more", "", true},
  };
  run(server, steps);
  EXPECT_EQ(ClientSessionC::sessionBytes, "\r\nMAIN MENU\r\nmore");
  close(server);
}

TEST_F(TelnetClientParser, AWelcomeEndsTheLoginWithoutAPassword) {
  const int server = connectClient();
  ASSERT_GE(server, 0);
  const std::vector<StepS> steps = {
      {"a line before", "Exchange 7\r\n", "", false},
      {"a welcome", "welcome to it\r\n", tlntest__bytes({255, 253, 1}), true},
  };
  run(server, steps);
  EXPECT_EQ(ClientSessionC::sessionBytes, "welcome to it\r\n");
  close(server);
}

}  // namespace
