/*
 * Gives typed access to registry keys and values, by the ANSI functions for text and numbers and
 * by the wide ones for raw values. Opening a key goes through ChangeKey, which replaces the open
 * handle and its path together; BaseKey decides which handle a key name starts from. The value
 * methods work on the open key: without one, DeleteValue and ValueExists answer false and
 * ReadString gives empty text, while the other value methods raise with ERROR_INVALID_HANDLE.
 */
#include "ui/system/Registry.h"

#include "ui/system/Text.h"

#include <cstring>
#include <vector>

namespace ui {

namespace {

// One backslash is removed, as the system takes subkey names without it: "\Software\X" becomes
// "Software\X". A lone "\" becomes empty and so stands for the root itself.
std::string WithoutLeadingSlash(const std::string& key)
{
    return (!key.empty() && key[0] == '\\') ? key.substr(1) : key;
}

bool IsAbsolute(const std::string& key) { return !key.empty() && key[0] == '\\'; }

} // namespace

TRegistry::TRegistry(REGSAM access) : access_(access) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY root)
{
    CloseKey();
    rootKey_ = root;
}

void TRegistry::CloseKey()
{
    if (currentKey_) {
        RegCloseKey(currentKey_);
        currentKey_ = nullptr;
    }
    currentPath_.clear();
}

HKEY TRegistry::BaseKey(const std::string& key) const
{
    return (IsAbsolute(key) || !currentKey_) ? rootKey_ : currentKey_;
}

// The new key is opened while the old one is still open: a relative name needs the old handle as
// its base, and a failure can then return with nothing changed.
LONG TRegistry::ChangeKey(const std::string& key, bool canCreate, REGSAM access)
{
    const std::string subKey = WithoutLeadingSlash(key);
    HKEY opened = nullptr;
    LONG rc;
    if (canCreate) {
        rc = RegCreateKeyExA(BaseKey(key), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                             &opened, nullptr);
    } else {
        rc = RegOpenKeyExA(BaseKey(key), subKey.c_str(), 0, access, &opened);
    }
    if (rc != ERROR_SUCCESS)
        return rc;

    // With "Software" open, "A\B" gives "Software\A\B", "\A" gives "A" and an empty name keeps
    // "Software". This must come before CloseKey, which clears currentPath_.
    std::string path = subKey;
    if (!IsAbsolute(key) && currentKey_ && !currentPath_.empty())
        path = subKey.empty() ? currentPath_ : currentPath_ + "\\" + subKey;
    CloseKey();
    currentKey_ = opened;
    currentPath_ = path;
    return ERROR_SUCCESS;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    return ChangeKey(key, canCreate, access_) == ERROR_SUCCESS;
}

void TRegistry::OpenKeyOrRaise(const std::string& key, bool canCreate)
{
    if (const LONG rc = ChangeKey(key, canCreate, access_); rc != ERROR_SUCCESS)
        Raise(OpenKeyMessage, key, rc);
}

// KEY_READ holds for this one handle in place of access_, so writing through it raises; the next
// OpenKey asks for access_ again.
bool TRegistry::OpenKeyReadOnly(const std::string& key) { return ChangeKey(key, false, KEY_READ) == ERROR_SUCCESS; }

bool TRegistry::KeyExists(const std::string& key) const
{
    // The probe leaves the open key alone. A key that exists but refuses KEY_QUERY_VALUE counts as
    // missing.
    HKEY probe = nullptr;
    if (RegOpenKeyExA(BaseKey(key), WithoutLeadingSlash(key).c_str(), 0, KEY_QUERY_VALUE, &probe) != ERROR_SUCCESS)
        return false;
    RegCloseKey(probe);
    return true;
}

bool TRegistry::DeleteKey(const std::string& key)
{
    const std::string subKey = WithoutLeadingSlash(key);
    if (subKey.empty())
        return false; // never the base key itself
    return RegDeleteTreeA(BaseKey(key), subKey.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const std::string& name)
{
    return currentKey_ && RegDeleteValueA(currentKey_, name.c_str()) == ERROR_SUCCESS;
}

void TRegistry::DeleteValueOrRaise(const std::string& name)
{
    // ERROR_INVALID_HANDLE stands in for the call when no key is open, so that one check covers
    // both failures.
    const LONG rc = currentKey_ ? RegDeleteValueA(currentKey_, name.c_str()) : ERROR_INVALID_HANDLE;
    if (rc != ERROR_SUCCESS)
        Raise(DeleteValueMessage, name, rc);
}

bool TRegistry::ValueExists(const std::string& name) const
{
    return currentKey_ &&
           RegQueryValueExA(currentKey_, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void TRegistry::Raise(const char* pattern, const std::string& name, LONG errorCode)
{
    throw ERegistryException(Exception::Format(pattern, name), errorCode);
}

std::string TRegistry::ReadString(const std::string& name) const
{
    DWORD type = 0;
    DWORD size = 0;
    // A null buffer asks for type and size alone. A missing value and an empty one both end here
    // as empty text, before the type is looked at; later failures raise.
    if (!currentKey_ || RegQueryValueExA(currentKey_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        size == 0)
        return std::string();
    // The value may grow between the two queries; ask again with the size the system reports.
    std::vector<char> data;
    LONG rc;
    do {
        // After ERROR_MORE_DATA size holds the new need, so the buffer is made anew: a value grown
        // from 10 to 25 bytes gets 26.
        data.assign(size + 1, '\0');
        rc = RegQueryValueExA(currentKey_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (rc == ERROR_MORE_DATA);
    if (rc != ERROR_SUCCESS)
        Raise(GetDataMessage, name, rc);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        Raise(InvalidTypeMessage, name, ERROR_UNSUPPORTED_TYPE);
    // Stored strings need not end in a NUL; the extra byte in the buffer guarantees one.
    return std::string(data.data(), strnlen(data.data(), size));
}

TRegistryValue TRegistry::ReadValue(const std::string& name) const
{
    // The wide functions hand over the bytes as stored; the ANSI ones would convert the
    // string types to the code page and lose what it cannot hold.
    const std::wstring wideName = Widen(name);
    TRegistryValue value;
    DWORD size = 0;
    LONG rc = currentKey_ ? RegQueryValueExW(currentKey_, wideName.c_str(), nullptr, &value.Type, nullptr, &size)
                          : ERROR_INVALID_HANDLE;
    if (rc != ERROR_SUCCESS)
        Raise(GetDataMessage, name, rc);
    do {
        value.Data.resize(size);
        rc = RegQueryValueExW(currentKey_, wideName.c_str(), nullptr, &value.Type,
                              value.Data.empty() ? nullptr : value.Data.data(), &size);
    } while (rc == ERROR_MORE_DATA);
    if (rc != ERROR_SUCCESS)
        Raise(GetDataMessage, name, rc);
    // A value that shrank between the calls leaves size below the buffer's length; the cut keeps
    // the unused bytes out of Data, which operator== compares.
    value.Data.resize(size);
    return value;
}

int TRegistry::ReadInteger(const std::string& name) const
{
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG rc = currentKey_ ? RegQueryValueExA(currentKey_, name.c_str(), nullptr, &type,
                                                   reinterpret_cast<BYTE*>(&value), &size)
                                : ERROR_INVALID_HANDLE;
    if (rc != ERROR_SUCCESS)
        Raise(GetDataMessage, name, rc);
    // Four bytes or fewer of another type get this far and are refused here; longer data has
    // already failed above with ERROR_MORE_DATA and raised GetDataMessage.
    if (type != REG_DWORD)
        Raise(InvalidTypeMessage, name, ERROR_UNSUPPORTED_TYPE);
    return static_cast<int>(value);
}

bool TRegistry::ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }

void TRegistry::WriteData(const std::string& name, DWORD type, const void* data, DWORD size)
{
    const LONG rc = currentKey_
                        ? RegSetValueExA(currentKey_, name.c_str(), 0, type, static_cast<const BYTE*>(data), size)
                        : ERROR_INVALID_HANDLE;
    if (rc != ERROR_SUCCESS)
        Raise(SetDataMessage, name, rc);
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    // The closing NUL is stored with the text: "abc" takes 4 bytes.
    WriteData(name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value)
{
    WriteData(name, REG_EXPAND_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void TRegistry::WriteInteger(const std::string& name, int value)
{
    // The cast keeps the bits: -1 is stored as 0xFFFFFFFF, which ReadInteger turns back into -1.
    const DWORD data = static_cast<DWORD>(value);
    WriteData(name, REG_DWORD, &data, sizeof(data));
}

void TRegistry::WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::WriteValue(const std::string& name, const TRegistryValue& value)
{
    // The wide call takes the bytes unconverted, as ReadValue got them; the ANSI call in WriteData
    // would treat a string type's UTF-16 bytes as code page text.
    const LONG rc = currentKey_ ? RegSetValueExW(currentKey_, Widen(name).c_str(), 0, value.Type, value.Data.data(),
                                                 static_cast<DWORD>(value.Data.size()))
                                : ERROR_INVALID_HANDLE;
    if (rc != ERROR_SUCCESS)
        Raise(SetDataMessage, name, rc);
}

} // namespace ui
