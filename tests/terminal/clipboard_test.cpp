#include "terminal/clipboard.h"

#include <gtest/gtest.h>

namespace tolm {
namespace {

// The text goes in base64 with padding for every length modulo 3.
TEST(Clipboard, SequenceCarriesTheTextInBase64) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},        {"a", "YQ=="},         {"ab", "YWI="},
        {"abc", "YWJj"}, {"phone", "cGhvbmU="}, {"O'Neil-x y", "TydOZWlsLXggeQ=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clipboard_sequence(c.text), std::string("\x1b]52;c;") + c.encoded + "\x07")
            << c.text;
    }
}

}  // namespace
}  // namespace tolm
