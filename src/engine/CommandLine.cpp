#include "engine/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "engine/Utf8.h"

namespace engine {

namespace {

// Who carries a switch out: the countdown (Commands::RunCommand), the window (what a
// batch hands its caller), or nobody in a running copy (how this start starts).
enum class CarriedOutBy { Countdown, Window, FirstStart };
// Whether a switch takes the words after it as a timer's name.
enum class TakesName { No, May, Must };
struct SwitchName {
    std::string_view Text;
    Command Kind;
    CarriedOutBy By = CarriedOutBy::Countdown;
    TakesName Name = TakesName::No;
};
constexpr SwitchName Switches[] = {
    {"/start", Command::Start, CarriedOutBy::Countdown, TakesName::May},
    {"/cancel", Command::Cancel},
    {"/pause", Command::Pause, CarriedOutBy::Countdown, TakesName::May},
    {"/resume", Command::Resume, CarriedOutBy::Countdown, TakesName::May},
    {"/stop", Command::Stop, CarriedOutBy::Countdown, TakesName::Must},
    {"/show", Command::Show, CarriedOutBy::Window},
    {"/quit", Command::Quit, CarriedOutBy::Window},
    {"/tray", Command::Tray, CarriedOutBy::FirstStart},
    {"/toggle", Command::Toggle},
    {"/snooze", Command::Snooze},
    {"/dismiss", Command::Dismiss},
    {"/status", Command::Status},
};

const SwitchName* SwitchOf(std::string_view arg)
{
    for (const SwitchName& s : Switches)
        if (EqualsWithoutCase(arg, s.Text))
            return &s;
    return nullptr;
}

bool CarriedOutAs(Command kind, CarriedOutBy by)
{
    return std::any_of(std::begin(Switches), std::end(Switches),
                       [&](const SwitchName& s) { return s.Kind == kind && s.By == by; });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What follows the program's name, which follows simpler rules than the rest: up to the closing
// quote when it begins with one, else up to the first blank; backslashes are part of the path.
std::string_view ArgumentsOf(std::string_view line)
{
    std::size_t end = 0;
    if (!line.empty() && line[0] == '"') {
        end = line.find('"', 1);
        end = end == std::string_view::npos ? line.size() : end + 1;
    } else {
        while (end < line.size() && !IsBlank(line[end]))
            ++end;
    }
    return line.substr(end);
}

} // namespace

bool EqualsWithoutCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<CommandWord> SplitCommandWords(std::string_view line)
{
    std::vector<CommandWord> args;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i >= line.size())
            return args;
        CommandWord word;
        std::string& arg = word.Text;
        bool quoted = false;
        bool begun = false; // a character of the word is written
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            if (line[i] == '\\') {
                std::size_t slashes = 0;
                while (i < line.size() && line[i] == '\\')
                    ++slashes, ++i;
                if (!begun)
                    word.Quoted = quoted, begun = true;
                if (i < line.size() && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
                continue;
            }
            if (line[i] == '"') {
                quoted = !quoted;
            } else {
                if (!begun)
                    word.Quoted = quoted, begun = true;
                arg += line[i];
            }
            ++i;
        }
        args.push_back(std::move(word));
    }
}

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> args;
    for (CommandWord& word : SplitCommandWords(line))
        args.push_back(std::move(word.Text));
    return args;
}

bool CommandBatch::Has(Command kind) const
{
    return std::any_of(Requests.begin(), Requests.end(), [&](const CommandRequest& r) { return r.Kind == kind; });
}

bool CommandBatch::DrivesRunningCopy() const
{
    return std::any_of(Requests.begin(), Requests.end(), [](const CommandRequest& r) { return !FirstStartOnly(r.Kind); });
}

CommandBatch ParseCommands(const std::vector<CommandWord>& words)
{
    // Any switch ends a name; one this program does not know makes the line unreadable, so a
    // mistyped switch is never taken for one that worked.
    auto isSwitch = [](const CommandWord& word) { return !word.Quoted && !word.Text.empty() && word.Text[0] == '/'; };
    auto unreadable = [](std::string why) { return CommandBatch{{}, std::move(why)}; };
    CommandBatch batch;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& text = words[i].Text;
        if (!isSwitch(words[i]))
            return unreadable("Not a switch: \"" + text + "\".");
        const SwitchName* row = SwitchOf(text);
        if (!row) {
            // The help, which start-up shows, and the switch it names, which changes nothing.
            if (EqualsWithoutCase(text, "/?") || EqualsWithoutCase(text, "/-AUTOUPDATE"))
                continue;
            return unreadable("Unknown switch: " + text + ".");
        }
        CommandRequest request{row->Kind, {}};
        if (row->Name != TakesName::No) {
            for (; i + 1 < words.size() && !isSwitch(words[i + 1]); ++i) {
                if (!request.Name.empty())
                    request.Name += ' ';
                request.Name += words[i + 1].Text;
            }
        }
        if (row->Name == TakesName::Must && request.Name.empty())
            return unreadable(std::string(row->Text) + " needs the name of a timer.");
        batch.Requests.push_back(std::move(request));
    }
    // A question about the state is answered, never started: it has no place in a batch.
    if (batch.Has(Command::Status) && batch.Requests.size() > 1)
        return unreadable("/status cannot be given with other switches.");
    return batch;
}

CommandBatch ParseCommandLine(std::string_view line) { return ParseCommands(SplitCommandWords(ArgumentsOf(line))); }

bool FirstStartOnly(Command kind) { return CarriedOutAs(kind, CarriedOutBy::FirstStart); }

bool CarriedOutByWindow(Command kind) { return CarriedOutAs(kind, CarriedOutBy::Window); }

StartRequest ReadStartRequest(std::string_view line)
{
    StartRequest request{std::string(line), {}, 0};
    const std::vector<CommandWord> words = SplitCommandWords(ArgumentsOf(line));
    request.Batch = ParseCommands(words);
    // Every word that reads "/?", as the help always counted them: a quoted one that names a
    // timer after /start shows it too.
    request.HelpBoxes = static_cast<int>(
        std::count_if(words.begin(), words.end(), [](const CommandWord& word) { return word.Text == "/?"; }));
    return request;
}

CommandBatch ParseReceivedCommandLine(const char* data, std::size_t size)
{
    if (!data || size == 0 || size > MaxCommandLineBytes + 1)
        return {};
    const void* nul = std::memchr(data, '\0', size);
    if (!nul)
        return {};
    return ParseCommandLine(std::string_view(data, static_cast<std::size_t>(static_cast<const char*>(nul) - data)));
}

CommandAnswer AnswerOfReply(std::uintptr_t reply)
{
    switch (reply) {
    case 1: return CommandAnswer::Done;
    case 2: return CommandAnswer::Refused;
    default: return CommandAnswer::Unreadable;
    }
}

std::string AnswerTextName(std::string_view token) { return "DingletsAnswer." + std::string(token); }

std::string ReceivedAnswerToken(const char* data, std::size_t size)
{
    if (!data || size == 0 || size > MaxCommandLineBytes + 1)
        return {};
    const char* nul = static_cast<const char*>(std::memchr(data, '\0', size));
    if (!nul)
        return {};
    const std::string_view rest(nul + 1, size - static_cast<std::size_t>(nul + 1 - data));
    if (rest.size() != AnswerTokenChars + 1 || rest.back() != '\0')
        return {};
    const std::string_view token = rest.substr(0, AnswerTokenChars);
    if (!std::all_of(token.begin(), token.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return {};
    return std::string(token);
}

std::string_view CutAnswerText(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    if (const std::size_t lineEnd = text.substr(0, maxBytes).rfind('\n'); lineEnd != std::string_view::npos)
        return text.substr(0, lineEnd + 1);
    return CutAtCharacter(text, maxBytes, Utf8CharacterSize);
}

} // namespace engine
