// The switches a shortcut, a script or a second start gives the program to drive the running
// countdown. Portable so that the parsing, which also reads what another process sends, is
// tested natively.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Command { None, Start, Cancel, Pause, Resume, Show, Quit, Tray, Toggle, Snooze, Dismiss, Status, Stop };

struct CommandRequest {
    Command Kind = Command::None;
    // The timer of "/start NAME", "/pause NAME", "/resume NAME" and "/stop NAME"; empty for
    // every other switch, and for those four when they act on the whole countdown.
    std::string Name;

    bool operator==(const CommandRequest&) const = default;
};

// The identifier a second start puts on the command line it hands to the running instance.
inline constexpr std::uintptr_t CommandLineCopyDataId = 0x444C4331;

// The most a command line can hold; anything longer did not come from one.
inline constexpr std::size_t MaxCommandLineBytes = 32767;

// What a second start exits with: the running instance's answer to its switch, or what it could
// tell without one. A script branches on these, so they never change.
enum class CommandAnswer : int {
    Done = 0,       // carried out (or, for /show and /quit, taken to be carried out)
    Refused = 1,    // not possible now; the reason is the text the caption shows
    Unreadable = 2, // no command could be read from the command line
    NotRunning = 3, // no running instance answered
};

// The hand-over message's result: TRUE for a command taken and FALSE for data that holds none,
// as it always was (a copy that answers no more than that is understood), and a value of its own
// for a refusal. No reply at all (a message that timed out) is no running instance.
inline constexpr std::uintptr_t CommandReply(CommandAnswer answer)
{
    return answer == CommandAnswer::Done ? 1 : answer == CommandAnswer::Refused ? 2 : 0;
}
CommandAnswer AnswerOfReply(std::uintptr_t reply);

// The words that go back with an answer (a refusal's reason, the status lines) travel through a
// block of shared memory the second start makes under a name of its own: a random token, which
// it sends after the command line's terminator. No other process can guess the name, so none
// can have a block ready under it; a name made of the process id could be.
inline constexpr std::size_t AnswerTextBytes = 4096;
inline constexpr std::size_t AnswerTokenChars = 32; // hexadecimal digits
std::string AnswerTextName(std::string_view token);
// The token that follows the command line's terminator in what a second start hands over:
// exactly AnswerTokenChars hexadecimal digits and a terminator ending the data, all of it within
// the MaxCommandLineBytes + 1 a hand-over may hold. Empty when
// there is none (a copy that sends the command line alone) or it is not well formed.
std::string ReceivedAnswerToken(const char* data, std::size_t size);
// The longest start of an answer's words that fits in maxBytes: it ends at the end of a line,
// or, when not even the first line fits, where a character ends; never inside a character.
std::string_view CutAnswerText(std::string_view text, std::size_t maxBytes);

// What /status answers while the running copy is still starting (its start-up question open),
// and what a second start writes for it when no copy answers.
inline constexpr const char* StartingStatus = "state=starting";
inline constexpr const char* NotRunningStatus = "state=not running";

// Compares ASCII letters without case, as the switches are compared (they are all ASCII).
bool EqualsWithoutCase(std::string_view a, std::string_view b);

// One argument of a command line, and whether its first character stood inside double quotes:
// a quoted "/odd" is a word, an unquoted /odd a switch.
struct CommandWord {
    std::string Text;
    bool Quoted = false;

    bool operator==(const CommandWord&) const = default;
};

// Splits a command line the way the C run time does for argv: blanks separate, double quotes
// group, a backslash before a quote escapes it.
std::vector<CommandWord> SplitCommandWords(std::string_view line);
// The same, the words' texts alone.
std::vector<std::string> SplitCommandLine(std::string_view line);
// The switches of one command line, in the order given, carried out as one batch; or why the
// line cannot be read, and then no switch at all.
struct CommandBatch {
    std::vector<CommandRequest> Requests;
    std::string Fault; // empty when the line was read; "/?" alone reads as no switch

    bool operator==(const CommandBatch&) const = default;
    bool Has(Command kind) const;
    // Whether a running copy has anything to do with it: /tray is the first start's alone.
    bool DrivesRunningCopy() const;
};

// The switches among the arguments (the program's name not included), compared without case;
// "/start", "/pause", "/resume" and "/stop" take the words after them up to the next switch,
// joined by a blank, as the timer's name, where any unquoted word beginning with "/" is a switch
// ("/start /-AUTOUPDATE" names no timer; a name beginning with "/" is given in quotes); "/stop"
// without a name is a line that cannot be read, as Cancel is the whole countdown's stop. "/?" and "/-AUTOUPDATE" are read and are
// no command. Any other switch, any other word, and /status beside another switch make the line
// one that cannot be read.
CommandBatch ParseCommands(const std::vector<CommandWord>& words);
// The same for a whole command line, whose first word is the program.
CommandBatch ParseCommandLine(std::string_view line);
// Whether a switch is the first start's alone (/tray): a running copy has nothing to do with it.
bool FirstStartOnly(Command kind);
// Whether the window carries a switch out (/show, /quit) rather than the countdown.
bool CarriedOutByWindow(Command kind);

// A start's own command line, read once by the program's entry: start-up, the hand-over to a
// running copy and the main window all take it from this one value.
struct StartRequest {
    std::string Line;   // the whole line as given, program first: a second start hands it on as it is
    CommandBatch Batch; // its switches, or why it cannot be read
    int HelpBoxes = 0;  // each "/?" shows the help once
    // Started hidden in the notification area, as the log-on start is.
    bool StartsHidden() const { return Batch.Has(Command::Tray); }
};
StartRequest ReadStartRequest(std::string_view line);

// A command line as another process hands it over: exactly size bytes, of which one must be
// the terminating NUL (the text ends there); anything else is no command line at all.
CommandBatch ParseReceivedCommandLine(const char* data, std::size_t size);

// The lines "/?" shows below its first one, one per switch.
inline constexpr const char* CommandHelpLines = "/START = Start the countdown\n"
                                                "/START NAME = Start the timer of that name on its own\n"
                                                "/CANCEL = Cancel the countdown\n"
                                                "/PAUSE = Pause the countdown\n"
                                                "/PAUSE NAME = Pause the timer of that name\n"
                                                "/RESUME = Resume a paused countdown\n"
                                                "/RESUME NAME = Resume the timer of that name\n"
                                                "/STOP NAME = Stop the timer of that name\n"
                                                "/SHOW = Show the running Dinglets\n"
                                                "/QUIT = Quit the running Dinglets\n"
                                                "/TOGGLE = Pause, resume or start the countdown\n"
                                                "/SNOOZE = Press Snooze in the alert window\n"
                                                "/DISMISS = Press Close in the alert window\n"
                                                "/STATUS = Write the countdown's state to the console\n"
                                                "/TRAY = Start in the notification area";

} // namespace engine
