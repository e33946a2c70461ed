/*
 * Runs raw byte strings through OneLineMessage, compares each result with its expected escaped
 * form, then has MessageTextFault confirm that the same result, ended by CR LF, is acceptable
 * message text.
 */
#include <gtest/gtest.h>

#include <string>

#include "MessageCheck.h"
#include "plintor/MessageText.h"

TEST(MessageText, OneLineOfValidUtf8WithEverythingElseEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"Layer 图层一 is left out", "Layer 图层一 is left out"},
        {"two\r\nlines", "two\\x0D\\x0Alines"},
        {std::string("NUL\0tab\tDEL\x7F", 12), "NUL\\x00tab\\x09DEL\\x7F"},
        {"\xC3\xA9 stays, a lone \xC3 does not", "\xC3\xA9 stays, a lone \\xC3 does not"},
        {"cut short: \xE4\xB8", "cut short: \\xE4\\xB8"},
        {"a surrogate \xED\xA0\x80 and an overlong \xC0\xAF", "a surrogate \\xED\\xA0\\x80 and an overlong \\xC0\\xAF"},
        {"the replacement character \xEF\xBF\xBD itself stays", "the replacement character \xEF\xBF\xBD itself stays"},
        {"C:\\drawings\\a.dwg", "C:\\drawings\\a.dwg"},
    };
    for (const auto& [raw, escaped] : cases) {
        const std::string line = Plintor::OneLineMessage(raw);
        EXPECT_EQ(line, escaped);
        EXPECT_EQ(PlintorTesting::MessageTextFault(line + "\r\n"), "") << line;
    }
}
