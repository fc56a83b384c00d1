// The registry object and the value helpers against a scratch key of the current user.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "components/RegistryHelpers.h"
#include "ui/system/Registry.h"

namespace {

// Checks the registry object and the value helpers on top of it against real keys, so stored
// kinds, sizes and refusals come from the system. The fixture makes the scratch key anew before a
// test and deletes it afterwards, and the tests work through the fixture's one open registry
// object. Values the object's own writers would not produce are stored with a direct system call,
// then read back through the helpers. Failures are compared by their exact message and, in the
// last test, by the system's error code too.
const char* const Scratch = "Software\\Quorvane\\StartupScratch";

// A fresh fixture object serves each test, so an open key or a changed path never carries over to
// the next one.
class RegistryHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an interrupted run may have left, since a leftover value would upset the
        // count of 0 values checked below. The result is ignored because the key is normally
        // absent.
        reg.DeleteKey(std::string("\\") + Scratch);
        ASSERT_TRUE(reg.OpenKey(Scratch, true));
    }
    void TearDown() override
    {
        // The path deleted next has no leading backslash, and OpenKey takes such a path from the
        // open key. Closing first leaves no scratch key open for it to start from.
        reg.CloseKey();
        reg.DeleteKey(Scratch);
    }
    // Stores raw data as the system would, whatever its kind.
    void Raw(const char* name, DWORD type, const void* data, DWORD size)
    {
        // The caller's size is stored unchanged, so data can lack its terminator. A failed
        // assertion here leaves only this helper, and the test goes on.
        ASSERT_EQ(RegSetValueExA(reg.CurrentKey(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    // Expects the call to raise the registry error with exactly this message.
    template <class F>
    static void ExpectError(F f, const std::string& message)
    {
        // A call that raises nothing is recorded as a failure without stopping the test. An
        // exception of another type is not caught here and fails the test in the framework.
        try {
            f();
            ADD_FAILURE() << "no error, expected: " << message;
        } catch (const ui::ERegistryException& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }

    ui::TRegistry reg;
};

TEST_F(RegistryHelpers, MissingValueGivesTheDefaultAndWritesNothing)
{
    EXPECT_EQ(ReadRegString(&reg, "Nothing", "fallback"), "fallback");
    EXPECT_EQ(ReadRegInteger(&reg, "Nothing", -7), -7);
    EXPECT_TRUE(ReadRegBool(&reg, "Nothing", true));
    EXPECT_FALSE(reg.ValueExists("Nothing"));
    // Starts at 99 so that the 0 expected below can only come from the query.
    DWORD values = 99;
    ASSERT_EQ(RegQueryInfoKeyA(reg.CurrentKey(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 0u);
}

TEST_F(RegistryHelpers, NoRegistryObjectOrNoOpenKeyGivesTheDefault)
{
    EXPECT_EQ(ReadRegString(nullptr, "x", "d"), "d");
    EXPECT_EQ(ReadRegInteger(nullptr, "x", 5), 5);
    EXPECT_FALSE(ReadRegBool(nullptr, "x", false));
    WriteRegString(nullptr, "x", "ignored"); // does nothing, raises nothing

    // The value does exist in the scratch key, so the default read below is due to the second
    // object having no key open. Without an open key a read falls back quietly, but a write
    // raises.
    reg.WriteString("Present", "value");
    ui::TRegistry closed;
    closed.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_EQ(ReadRegString(&closed, "Present", "d"), "d");
    ExpectError([&] { WriteRegString(&closed, "Present", "v"); }, "Failed to set data for 'Present'");
}

TEST_F(RegistryHelpers, StringsReadAsStored)
{
    // Sizes are in bytes and count the terminator when it is stored: 1 is the terminator alone, 9
    // is eight characters plus it, and 3 for "abc" leaves it out. "Embedded" stores 6 bytes but
    // reads back as "ab", cut at the first zero.
    Raw("Empty", REG_SZ, "", 1);
    Raw("NoData", REG_SZ, nullptr, 0);
    Raw("Expand", REG_EXPAND_SZ, "%TEMP%\\x", 9);
    Raw("Embedded", REG_SZ, "ab\0cd", 6);
    Raw("Unterminated", REG_SZ, "abc", 3);
    // A value that exists but is empty gives an empty string; the default is for missing values.
    EXPECT_EQ(ReadRegString(&reg, "Empty", "default"), "");
    EXPECT_EQ(ReadRegString(&reg, "NoData", "default"), "");
    EXPECT_EQ(ReadRegString(&reg, "Expand", "default"), "%TEMP%\\x");
    EXPECT_EQ(ReadRegString(&reg, "Embedded", "default"), "ab");
    EXPECT_EQ(ReadRegString(&reg, "Unterminated", "default"), "abc");
}

TEST_F(RegistryHelpers, NumbersAndFlags)
{
    reg.WriteInteger("Two", 2);
    reg.WriteInteger("Zero", 0);
    reg.WriteInteger("Negative", -5);
    // The defaults are the opposite of the expected results, so falling back to them would fail
    // the test. Any non-zero number counts as true, here 2.
    EXPECT_TRUE(ReadRegBool(&reg, "Two", false));
    EXPECT_FALSE(ReadRegBool(&reg, "Zero", true));
    EXPECT_EQ(ReadRegInteger(&reg, "Negative", 0), -5);
}

TEST_F(RegistryHelpers, WrongKindsRaiseTheErrorNamingTheValue)
{
    reg.WriteString("Short", "ab");           // 3 bytes: fits a number, wrong kind
    reg.WriteString("Long", "a longer text"); // does not fit a number at all
    reg.WriteInteger("Number", 3);
    // Stored whole, the 8 bytes are too large for a number and fail while the data is fetched. The
    // first 4 alone fit, so that read gets as far as the kind check and gives the other message.
    const unsigned char eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    Raw("Qword", REG_QWORD, eight, 8);
    Raw("Binary4", REG_BINARY, eight, 4);

    ExpectError([&] { ReadRegInteger(&reg, "Short", 0); }, "Invalid data type for 'Short'");
    ExpectError([&] { ReadRegInteger(&reg, "Long", 0); }, "Failed to get data for 'Long'");
    ExpectError([&] { ReadRegBool(&reg, "Qword", false); }, "Failed to get data for 'Qword'");
    ExpectError([&] { ReadRegBool(&reg, "Binary4", false); }, "Invalid data type for 'Binary4'");
    ExpectError([&] { ReadRegString(&reg, "Number", ""); }, "Invalid data type for 'Number'");
}

TEST_F(RegistryHelpers, WriteReplacesAValueOfAnyKindWithAString)
{
    reg.WriteInteger("Mixed", 9);
    WriteRegString(&reg, "Mixed", "now text");
    DWORD type = 0;
    // Asks for the kind alone; with no data buffer or size, nothing is copied.
    ASSERT_EQ(RegQueryValueExA(reg.CurrentKey(), "Mixed", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(ReadRegString(&reg, "Mixed", ""), "now text");
}

TEST_F(RegistryHelpers, KeysOpenFromTheRootOrFromTheOpenKey)
{
    ASSERT_TRUE(reg.OpenKey("Child", true)); // relative to the open scratch key
    EXPECT_EQ(reg.CurrentPath(), std::string(Scratch) + "\\Child");
    reg.WriteString("Here", "1");
    // The leading backslash starts from the root although the child key is open. The reported path
    // omits it.
    ASSERT_TRUE(reg.OpenKey(std::string("\\") + Scratch, false));
    EXPECT_EQ(reg.CurrentPath(), Scratch);
    // "Here" was written in the child key, so not finding it shows that the open key itself moved,
    // not just the path text.
    EXPECT_FALSE(reg.ValueExists("Here"));
    EXPECT_TRUE(reg.KeyExists("Child"));
    // A failed open leaves the open key as it was.
    EXPECT_FALSE(reg.OpenKey("Missing\\Deeper", false));
    EXPECT_EQ(reg.CurrentPath(), Scratch);
    EXPECT_NE(reg.CurrentKey(), nullptr);
}

// A caller that tells the user why the registry refused has the system's own code to word it
// with, whatever the step that failed.
TEST_F(RegistryHelpers, EveryErrorCarriesTheSystemsCode)
{
    reg.WriteInteger("Number", 3);
    // Made with a direct call to get the volatile option. The system refuses a lasting key under a
    // volatile one, which the second case relies on. Closing the handle does not remove the key.
    HKEY volatileKey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(reg.CurrentKey(), "Volatile", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &volatileKey, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(volatileKey);
    // Opens the same key with read access only, so the refusals come from this handle's rights;
    // the fixture's own object can still write there.
    ui::TRegistry readOnly(KEY_READ);
    ASSERT_TRUE(readOnly.OpenKey(Scratch, false));

    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
        LONG code;
    };
    // The cases run in order on the same two objects, and each is meant to fail without changing
    // the key, so none depends on an earlier one.
    const Case cases[] = {
        {"open a missing key", [&] { reg.OpenKeyOrRaise("Missing", false); }, "Failed to open key 'Missing'",
         ERROR_FILE_NOT_FOUND},
        {"create a lasting key under a volatile one", [&] { reg.OpenKeyOrRaise("Volatile\\Lasting", true); },
         "Failed to open key 'Volatile\\Lasting'", ERROR_CHILD_MUST_BE_VOLATILE},
        {"write through a key opened for reading", [&] { readOnly.WriteString("Text", "x"); },
         "Failed to set data for 'Text'", ERROR_ACCESS_DENIED},
        {"delete a missing value", [&] { reg.DeleteValueOrRaise("Missing"); }, "Failed to delete 'Missing'",
         ERROR_FILE_NOT_FOUND},
        {"delete through a key opened for reading", [&] { readOnly.DeleteValueOrRaise("Number"); },
         "Failed to delete 'Number'", ERROR_ACCESS_DENIED},
        {"read a missing number", [&] { reg.ReadInteger("Missing"); }, "Failed to get data for 'Missing'",
         ERROR_FILE_NOT_FOUND},
        {"read a number as text", [&] { reg.ReadString("Number"); }, "Invalid data type for 'Number'",
         ERROR_UNSUPPORTED_TYPE},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ui::ERegistryException& e) {
            // Message and code are checked separately: "Failed to delete" comes with
            // file-not-found for a missing value and access-denied for a read-only handle.
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
            EXPECT_EQ(e.ErrorCode(), c.code) << c.what;
        }
    }
    // A failed open leaves the open key as it was, and the value the delete was refused is there.
    EXPECT_EQ(reg.CurrentPath(), Scratch);
    EXPECT_EQ(reg.ReadInteger("Number"), 3);
}

} // namespace
