#include "support/scripted.h"

namespace testing_support {

ScriptedBackend& ScriptedBackend::type(const std::string& key) {
    script_.push_back({key});
    return *this;
}

ScriptedBackend& ScriptedBackend::typeText(const std::string& text) {
    for (char ch : text) type(std::string(1, ch));
    return *this;
}

ScriptedBackend& ScriptedBackend::typeLine(const std::string& text) {
    typeText(text);
    return type("\r");
}

ScriptedBackend& ScriptedBackend::typeAhead(const std::vector<std::string>& keys) {
    script_.push_back(keys);
    return *this;
}

void ScriptedBackend::typeNextGroup() {
    if (script_.empty()) return;
    for (const std::string& key : script_.front()) buffer_.push_back(key);
    script_.pop_front();
}

std::string ScriptedBackend::readKey(int timeoutMilliseconds) {
    if (buffer_.empty() && timeoutMilliseconds != 0) typeNextGroup();
    if (!buffer_.empty()) {
        idlePolls_ = 0;
        std::string key = buffer_.front();
        buffer_.pop_front();
        return key;
    }
    if (timeoutMilliseconds < 0) exhausted();
    // A poll that finds nothing: time passes as it would while the program waits.
    // Too many in a row mean the script is over (or the program spins).
    clock += timeoutMilliseconds;
    if (++idlePolls_ > idlePollLimit) exhausted();
    return {};
}

void ScriptedBackend::exhausted() {
    // The run ends here; a script typed for a further run starts the count anew.
    idlePolls_ = 0;
    throw ScriptExhausted{shown ? shown->dump() : std::string()};
}

void ScriptedBackend::sleep(int milliseconds) {
    clock += milliseconds;
    sleeps.push_back(milliseconds);
    typeNextGroup();  // keys typed during the pause stay in the buffer
}

}  // namespace testing_support
