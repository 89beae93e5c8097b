#include "support/monkey_keys.h"

#include "support/headless.h"

namespace zb::test {

const std::vector<std::string>& MonkeyKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (char c = 'A'; c <= 'Z'; ++c) k.emplace_back(1, c);
        for (char c = 'a'; c <= 'z'; ++c) k.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) k.emplace_back(1, c);
        for (int n = 1; n <= 10; ++n) k.push_back(FKey(n));
        for (const std::string* key : {&kEnter, &kEsc, &kUp, &kDown, &kLeft, &kRight, &kPgUp,
                                       &kPgDn, &kHome, &kEnd, &kIns, &kDel}) {
            k.push_back(*key);
        }
        return k;
    }();
    return keys;
}

const std::string& MonkeyKeyOf(uint8_t byte) {
    // Menus are walked with the arrows and Enter and left with Esc; questions want Y
    // or N and forms want digits. A plain draw over all keys would spend most presses
    // on letters that do nothing.
    static const std::vector<std::string> weighted = [] {
        std::vector<std::string> w = MonkeyKeys();
        for (int i = 0; i < 6; ++i) {
            for (const std::string* key : {&kEnter, &kEsc, &kUp, &kDown, &kLeft, &kRight}) w.push_back(*key);
            for (const char* text : {"y", "n", "Y", "1", "2", "9"}) w.emplace_back(text);
        }
        return w;
    }();
    return weighted[byte % weighted.size()];
}

}  // namespace zb::test
