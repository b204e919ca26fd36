// The stored "recordBattles": 1 records the window's battles, anything but 0 or 1 is told once in
// the log and reads as off.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "CoreFixture.h"
#include "core/PlayerOptions.h"

namespace {

// Each case puts one value, or none, into a fresh store, then checks both the switch that
// readRecordBattles returns and the number of log lines it wrote.
TEST(RecordBattlesOption, StoredValuesReadAsOnOffOrTheDefaultWithOneLine) {
    struct Case {
        // Empty means that nothing is stored, which reads as off without a log line. The type
        // counts as well as the value: the string "1" is refused although the number 1 turns
        // recording on.
        std::optional<std::variant<int, std::string>> stored;
        bool on;
        int logLines;
    } cases[] = {
        {std::nullopt, false, 0},
        {0, false, 0},
        {1, true, 0},
        {2, false, 1},
        {-1, false, 1},
        {std::string("1"), false, 1},
    };
    for (const Case& c : cases) {
        coretest::CountingStore store;
        eng::Log log;
        log.setCapture(true);
        log.setEcho(false);
        if (c.stored) {
            if (const int* i = std::get_if<int>(&*c.stored)) store.setInt("recordBattles", *i);
            else store.setString("recordBattles", std::get<std::string>(*c.stored));
        }
        EXPECT_EQ(core::PlayerOptions::readRecordBattles(store, log), c.on);
        int lines = 0;
        for (const auto& l : log.lines()) lines += l.find("stored recordBattles") != std::string::npos;
        EXPECT_EQ(lines, c.logLines);
    }
}

}  // namespace
