// The switches that drive the countdown from a shortcut, a script or a second start, as a
// command line is read and a hand-over answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CommandLine.h"

using engine::Command;
using engine::CommandAnswer;
using engine::CommandRequest;

using engine::CommandBatch;

namespace engine {
// Failures print the request as it reads.
void PrintTo(const CommandRequest& request, std::ostream* os)
{
    *os << "{kind " << static_cast<int>(request.Kind) << ", name \"" << request.Name << "\"}";
}
void PrintTo(const CommandBatch& batch, std::ostream* os)
{
    *os << "{";
    for (const CommandRequest& request : batch.Requests)
        PrintTo(request, os), *os << " ";
    *os << "fault \"" << batch.Fault << "\"}";
}
} // namespace engine

namespace {
CommandBatch Batch(std::vector<CommandRequest> requests) { return {std::move(requests), {}}; }
CommandBatch Fault(std::string why) { return {{}, std::move(why)}; }
} // namespace

TEST(CommandLine, SplitsAsTheRunTimeDoes)
{
    struct Case {
        std::string line;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"  a \t b  ", {"a", "b"}},
        {"/start \"Tea time\"", {"/start", "Tea time"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"unclosed quote", {"unclosed quote"}},
        {R"(a\\b \"x\" c\\\"d)", {R"(a\\b)", "\"x\"", "c\\\"d"}},
        {R"("C:\Program Files\\" x)", {R"(C:\Program Files\)", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::SplitCommandLine(c.line), c.args) << c.line;
}

// Every switch of the line, in the order given, compared without case.
TEST(CommandLine, ReadsEverySwitchInOrderWithoutCase)
{
    struct Case {
        std::string line; // the whole line, program first
        CommandBatch batch;
    };
    const std::vector<Case> cases = {
        {"Dinglets.exe", {}},
        {"Dinglets.exe /?", {}},
        {"Dinglets.exe /-AUTOUPDATE", {}},
        {"/start", {}}, // the program's own name is never a switch
        {"Dinglets.exe /start", Batch({{Command::Start, ""}})},
        {"Dinglets.exe /START tea", Batch({{Command::Start, "tea"}})},
        {"Dinglets.exe /start \"Tea  time\"", Batch({{Command::Start, "Tea  time"}})},
        {"Dinglets.exe /start Tea time /tray", Batch({{Command::Start, "Tea time"}, {Command::Tray, ""}})},
        {"Dinglets.exe /-AUTOUPDATE /Cancel", Batch({{Command::Cancel, ""}})},
        {"Dinglets.exe /Resume", Batch({{Command::Resume, ""}})},
        {"Dinglets.exe /show", Batch({{Command::Show, ""}})},
        {"Dinglets.exe /Toggle", Batch({{Command::Toggle, ""}})},
        {"Dinglets.exe /SNOOZE /dismiss", Batch({{Command::Snooze, ""}, {Command::Dismiss, ""}})},
        {"Dinglets.exe /dismiss", Batch({{Command::Dismiss, ""}})},
        {"Dinglets.exe /status", Batch({{Command::Status, ""}})},
        {"Dinglets.exe /status /?", Batch({{Command::Status, ""}})},
        {"Dinglets.exe /QUIT /start", Batch({{Command::Quit, ""}, {Command::Start, ""}})},
        {"\"C:\\Program Files\\Dinglets.exe\" /tray", Batch({{Command::Tray, ""}})},
        {"\"C:\\Program Files\\Dinglets.exe\"/cancel", Batch({{Command::Cancel, ""}})},
        // A log-on shortcut's tea timer, a start put away, a pause then a cancel: each one, in turn.
        {"Dinglets.exe /tray /start Tea", Batch({{Command::Tray, ""}, {Command::Start, "Tea"}})},
        {"Dinglets.exe /start /tray", Batch({{Command::Start, ""}, {Command::Tray, ""}})},
        {"Dinglets.exe /pause /cancel", Batch({{Command::Pause, ""}, {Command::Cancel, ""}})},
        {"Dinglets.exe /start /start Eggs /start", Batch({{Command::Start, ""}, {Command::Start, "Eggs"}, {Command::Start, ""}})},
        // One timer's own pause, resume and stop take a name as /start does; without one, a
        // pause and a resume are the whole countdown's.
        {"Dinglets.exe /pause Tea time", Batch({{Command::Pause, "Tea time"}})},
        {"Dinglets.exe /RESUME \"Tea\" /pause", Batch({{Command::Resume, "Tea"}, {Command::Pause, ""}})},
        {"Dinglets.exe /stop Basic /start Tea", Batch({{Command::Stop, "Basic"}, {Command::Start, "Tea"}})},
        {"Dinglets.exe /Stop \"/odd\" name", Batch({{Command::Stop, "/odd name"}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ParseCommandLine(c.line), c.batch) << c.line;
}

// A line with a word it does not know is not read at all, whatever else it holds, so that a
// mistyped switch never passes for one that worked.
TEST(CommandLine, AnUnknownSwitchOrAStrayWordMakesTheLineUnreadable)
{
    struct Case {
        std::string line;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"Dinglets.exe /bogus", "Unknown switch: /bogus."},
        {"Dinglets.exe /starter", "Unknown switch: /starter."},
        {"Dinglets.exe /", "Unknown switch: /."},
        {"Dinglets.exe /start Tea /bogus", "Unknown switch: /bogus."},
        {"Dinglets.exe /bogus /start", "Unknown switch: /bogus."},
        {"Dinglets.exe /start \"/odd\" name /x", "Unknown switch: /x."},
        {"Dinglets.exe /start /\"odd\"", "Unknown switch: /odd."}, // the quote begins after the slash
        {"Dinglets.exe -start", "Not a switch: \"-start\"."},
        {"Dinglets.exe start", "Not a switch: \"start\"."},
        {"Dinglets.exe \"/start nosuch\"", "Not a switch: \"/start nosuch\"."}, // one quoted word
        {"Dinglets.exe /cancel name", "Not a switch: \"name\"."},
        {"Dinglets.exe /stop", "/stop needs the name of a timer."},
        {"Dinglets.exe /stop /cancel", "/stop needs the name of a timer."},
        {"Dinglets.exe /start Tea /STOP", "/stop needs the name of a timer."},
        {"Dinglets.exe /start /? Tea", "Not a switch: \"Tea\"."},
        {"Dinglets.exe /tray \"\"", "Not a switch: \"\"."},
        {"Dinglets.exe /status /start", "/status cannot be given with other switches."},
        {"Dinglets.exe /tray /status", "/status cannot be given with other switches."},
        {"Dinglets.exe /status /status", "/status cannot be given with other switches."},
    };
    for (const Case& c : cases) {
        const CommandBatch batch = engine::ParseCommandLine(c.line);
        EXPECT_EQ(batch, Fault(c.why)) << c.line;
        EXPECT_FALSE(batch.DrivesRunningCopy()) << c.line;
        EXPECT_FALSE(batch.Has(Command::Tray)) << c.line << ": an unreadable line starts nothing, not even hidden";
    }
}

// /tray anywhere on the line starts hidden; on its own it is nothing for a running copy.
TEST(CommandLine, TrayAnywhereMeansHidden)
{
    struct Case {
        std::string line;
        bool hidden;
        bool drivesRunningCopy;
    };
    const std::vector<Case> cases = {
        {"Dinglets.exe", false, false},
        {"Dinglets.exe /?", false, false},
        {"Dinglets.exe /tray", true, false},
        {"Dinglets.exe /TRAY /tray", true, false},
        {"Dinglets.exe /tray /start Tea", true, true},
        {"Dinglets.exe /start Tea /tray", true, true},
        {"Dinglets.exe /pause /tray /cancel", true, true},
        {"Dinglets.exe /start \"/tray\"", false, true},
        {"Dinglets.exe /start", false, true},
        {"Dinglets.exe /status", false, true},
    };
    for (const Case& c : cases) {
        const CommandBatch batch = engine::ParseCommandLine(c.line);
        EXPECT_EQ(batch.Has(Command::Tray), c.hidden) << c.line;
        EXPECT_EQ(batch.DrivesRunningCopy(), c.drivesRunningCopy) << c.line;
        EXPECT_EQ(engine::ReadStartRequest(c.line).StartsHidden(), c.hidden) << c.line;
    }
}

// A start's own line is read once into what start-up, the hand-over and the main window use:
// the line itself, unchanged, to hand on; its switches, as a running copy reads the same line;
// and one help box for each "/?" among its words, quoted or not, whatever else the line holds.
TEST(CommandLine, AStartsLineIsReadOnceForEveryoneWhoUsesIt)
{
    struct Case {
        std::string line;
        int helpBoxes;
    };
    const std::vector<Case> cases = {
        {"Dinglets.exe", 0},
        {"\"C:\\Program Files\\Dinglets.exe\" /?", 1},
        {"Dinglets.exe /? /-AUTOUPDATE /?", 2},
        {"Dinglets.exe /tray /? /start Tea", 1},
        {"Dinglets.exe /start \"/?\"", 1}, // a timer named so
        {"Dinglets.exe /? /bogus", 1},      // counted; start-up refuses the line before any box
        {"\"/?\" /tray", 0},                // the program's own name is never a switch
        {"Dinglets.exe /?x /? ", 1},
    };
    for (const Case& c : cases) {
        const engine::StartRequest request = engine::ReadStartRequest(c.line);
        EXPECT_EQ(request.Line, c.line);
        EXPECT_EQ(request.Batch, engine::ParseCommandLine(c.line)) << c.line;
        EXPECT_EQ(request.HelpBoxes, c.helpBoxes) << c.line;
    }
}

// Who carries each switch out is named in one place, its row: the first start's alone drives no
// running copy and a batch passes it by; the window's go to the batch's caller; the rest to the
// countdown.
TEST(CommandLine, EachSwitchIsCarriedOutByWhoItsRowNames)
{
    struct Case {
        Command kind;
        bool firstStartOnly;
        bool byWindow;
    };
    const std::vector<Case> cases = {
        {Command::Start, false, false},  {Command::Cancel, false, false}, {Command::Pause, false, false},
        {Command::Resume, false, false}, {Command::Show, false, true},    {Command::Quit, false, true},
        {Command::Tray, true, false},    {Command::Toggle, false, false}, {Command::Snooze, false, false},
        {Command::Dismiss, false, false}, {Command::Status, false, false}, {Command::Stop, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FirstStartOnly(c.kind), c.firstStartOnly) << static_cast<int>(c.kind);
        EXPECT_EQ(engine::CarriedOutByWindow(c.kind), c.byWindow) << static_cast<int>(c.kind);
        EXPECT_EQ(Batch({{c.kind, ""}}).DrivesRunningCopy(), !c.firstStartOnly) << static_cast<int>(c.kind);
    }
}

TEST(CommandLine, ReceivedDataMustHoldItsOwnTerminator)
{
    const std::string whole("Dinglets.exe /pause", sizeof "Dinglets.exe /pause");
    const CommandBatch pause = Batch({{Command::Pause, ""}});
    EXPECT_EQ(engine::ParseReceivedCommandLine(whole.data(), whole.size()), pause);
    // Bytes after the terminator are not read as part of the line.
    const std::string trailing = whole + "/quit";
    EXPECT_EQ(engine::ParseReceivedCommandLine(trailing.data(), trailing.size()), pause);

    // Cut short before the terminator, without any, empty or absent: nothing.
    EXPECT_EQ(engine::ParseReceivedCommandLine(whole.data(), whole.size() - 1), CommandBatch{});
    EXPECT_EQ(engine::ParseReceivedCommandLine(whole.data(), 15), CommandBatch{});
    EXPECT_EQ(engine::ParseReceivedCommandLine(whole.data(), 0), CommandBatch{});
    EXPECT_EQ(engine::ParseReceivedCommandLine(nullptr, 20), CommandBatch{});
    // Longer than any command line: refused whatever it holds.
    std::string huge = "x /cancel";
    huge.resize(engine::MaxCommandLineBytes + 2, '\0');
    EXPECT_EQ(engine::ParseReceivedCommandLine(huge.data(), huge.size()), CommandBatch{});
    huge.resize(engine::MaxCommandLineBytes + 1);
    EXPECT_EQ(engine::ParseReceivedCommandLine(huge.data(), huge.size()), Batch({{Command::Cancel, ""}}));
}

TEST(CommandLine, RepliesKeepTheHandOversTrueAndFalse)
{
    // A command taken is TRUE and data without one FALSE, as a copy that gives no codes answers.
    EXPECT_EQ(engine::CommandReply(CommandAnswer::Done), 1u);
    EXPECT_EQ(engine::CommandReply(CommandAnswer::Unreadable), 0u);
    for (CommandAnswer a : {CommandAnswer::Done, CommandAnswer::Refused, CommandAnswer::Unreadable})
        EXPECT_EQ(engine::AnswerOfReply(engine::CommandReply(a)), a);
    EXPECT_EQ(engine::AnswerOfReply(7), CommandAnswer::Unreadable);
}

// The switches after "/start" end its name; a name that begins with "/" is quoted.
TEST(CommandLine, SwitchesAfterStartAreNoName)
{
    struct Case {
        std::string line;
        CommandBatch batch;
    };
    const std::vector<Case> cases = {
        {"Dinglets.exe /start /-AUTOUPDATE", Batch({{Command::Start, ""}})},
        {"Dinglets.exe /start Tea /-AUTOUPDATE", Batch({{Command::Start, "Tea"}})},
        {"Dinglets.exe /start /?", Batch({{Command::Start, ""}})},
        {"Dinglets.exe /start \"/odd\"", Batch({{Command::Start, "/odd"}})},
        {"Dinglets.exe /start \"/odd\" name /tray", Batch({{Command::Start, "/odd name"}, {Command::Tray, ""}})},
        {"Dinglets.exe /start \"/tray\"", Batch({{Command::Start, "/tray"}})},
        {"Dinglets.exe /start a/b", Batch({{Command::Start, "a/b"}})},
        {"Dinglets.exe /start -x", Batch({{Command::Start, "-x"}})},
        {"Dinglets.exe /start Tea /cancel", Batch({{Command::Start, "Tea"}, {Command::Cancel, ""}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ParseCommandLine(c.line), c.batch) << c.line;
}

// What follows the command line's terminator names the block for the answer: a token of its
// exact length in hexadecimal digits, ending the data with its own terminator; anything else
// names none, and the command line is read as before.
TEST(CommandLine, TheAnswersTokenFollowsTheLinesTerminator)
{
    const std::string line("Dinglets.exe /status", sizeof "Dinglets.exe /status");
    const std::string token = "0123456789abcdefABCDEF0123456789";
    ASSERT_EQ(token.size(), engine::AnswerTokenChars);
    struct Case {
        const char* what;
        std::string data;
        std::string token;
    };
    // The longest line a second start sends with a token, its terminator included.
    const std::string longest = std::string(engine::MaxCommandLineBytes - engine::AnswerTokenChars - 1, 'x') + '\0';
    const std::vector<Case> cases = {
        {"a token", line + token + '\0', token},
        {"the line alone", line, ""},
        {"no terminator after it", line + token, ""},
        {"one digit short", line + token.substr(1) + '\0', ""},
        {"one digit more", line + token + "0" + '\0', ""},
        {"bytes after its terminator", line + token + '\0' + "x", ""},
        {"a character that is no digit", line + token.substr(1) + "g" + '\0', ""},
        {"a path in its place", line + "..\\..\\..\\..\\..\\..\\..\\Global\\x" + '\0', ""},
        {"the longest line that leaves it room", longest + token + '\0', token},
        {"one byte more than a hand-over holds", "x" + longest + token + '\0', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ReceivedAnswerToken(c.data.data(), c.data.size()), c.token) << c.what;
        EXPECT_EQ(engine::ParseReceivedCommandLine(c.data.data(), c.data.size()).Has(Command::Status),
                  c.data == line || c.data.compare(0, line.size(), line) == 0)
            << c.what;
    }
    EXPECT_EQ(engine::ReceivedAnswerToken(nullptr, 40), "");
    EXPECT_EQ(engine::AnswerTextName(token), "DingletsAnswer." + token);
}

// An answer's words cut to fit the block: at the end of the last line that fits, or, when not
// even the first does, where a character ends; never inside one.
TEST(CommandLine, AnAnswerIsCutAtALinesEndNeverInsideACharacter)
{
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string cut;
    };
    const std::vector<Case> cases = {
        {"state=idle\r\n", 100, "state=idle\r\n"},
        {"state=idle\r\n", 12, "state=idle\r\n"},
        {"state=running\r\nnext=Чай\r\nleft=5\r\n", 30, "state=running\r\nnext=Чай\r\n"},
        {"state=running\r\nnext=Чай\r\nleft=5\r\n", 28, "state=running\r\nnext=Чай\r\n"},
        {"state=running\r\nnext=Чай\r\nleft=5\r\n", 27, "state=running\r\n"},
        // Not even the first line fits: whole characters of it.
        {"No timer is named Жук.\r\n", 20, "No timer is named Ж"},
        {"No timer is named Жук.\r\n", 19, "No timer is named "},
        {"No timer is named 茶.\r\n", 20, "No timer is named "},
        {"No timer is named 茶.\r\n", 21, "No timer is named 茶"},
        {"🫖🫖\r\n", 7, "🫖"},
        {"🫖🫖\r\n", 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::CutAnswerText(c.text, c.maxBytes), c.cut) << c.text << " in " << c.maxBytes;
}
