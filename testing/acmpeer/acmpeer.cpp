#include "acmpeer.h"

#include "testwait.h"

#include <arpa/inet.h>

#include <cstring>

namespace {

std::string textAt(const AcmPeerBytes& bytes, size_t offset, size_t size) {
  if (bytes.size() < offset + size) return std::string();
  const char* text = reinterpret_cast<const char*>(bytes.data() + offset);
  return std::string(text, strnlen(text, size));
}

}  // namespace

AcmPeerC::AcmPeerC(std::string rightPassword) : state_(std::make_shared<StateS>()) {
  state_->rightPassword = std::move(rightPassword);
  std::shared_ptr<StateS> state = state_;
  auto keep = [state](const uint8_t* signal, uint32_t size) {
    if (!state->keep) return;
    std::lock_guard<std::mutex> lock(state->mutex);
    state->received.emplace_back(signal, signal + size);
  };
  std::vector<TestPeerRuleS> rules;
  rules.push_back({0xAA31, [state, keep](const uint8_t* signal, uint32_t size) {
                     keep(signal, size);
                     const AnswerE answer = state->answer;
                     if (answer == AnswerE::Silent) return AcmPeerBytes();
                     if (answer == AnswerE::Short) return testpeers__bytes(0xAA32, AcmPeerBytes(10, 0));
                     const AcmPeerBytes request(signal, signal + size);
                     const uint16_t checked = password(request) == state->rightPassword ? 0 : 10;
                     const uint16_t code = htons(answer == AnswerE::Fixed ? state->fixedCode.load() : checked);
                     AcmPeerBytes answerBytes(16, 0);
                     memcpy(answerBytes.data() + 14, &code, 2);
                     return testpeers__bytes(0xAA32, AcmPeerBytes(answerBytes.begin() + 4, answerBytes.end()));
                   }});
  rules.push_back({0xAA02u, [keep](const uint8_t* signal, uint32_t size) {
                     keep(signal, size);
                     return AcmPeerBytes();
                   }});
  rules.push_back({0xAA21u, [state, keep](const uint8_t* signal, uint32_t size) {
                     keep(signal, size);
                     std::lock_guard<std::mutex> lock(state->mutex);
                     return state->fileAccessAnswer;
                   }});
  script_ = std::make_unique<TestPeerScriptC>("maAcmProc", std::move(rules));
}

void AcmPeerC::setFileAccessAnswer(const AcmPeerBytes& answer) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->fileAccessAnswer = answer;
}

std::vector<AcmPeerBytes> AcmPeerC::received(uint32_t sigNo) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  std::vector<AcmPeerBytes> found;
  for (const AcmPeerBytes& bytes : state_->received) {
    uint32_t number = 0;
    if (bytes.size() >= 4) memcpy(&number, bytes.data(), 4);
    if (number == sigNo) found.push_back(bytes);
  }
  return found;
}

bool AcmPeerC::waitFor(uint32_t sigNo, size_t count, int limitMs) const {
  return testwait__until([&] { return received(sigNo).size() >= count; }, limitMs, 10);
}

std::string AcmPeerC::user(const AcmPeerBytes& login) { return textAt(login, 14, 65); }

std::string AcmPeerC::password(const AcmPeerBytes& login) { return textAt(login, 79, 260); }
