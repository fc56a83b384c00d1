// Our registry object: one root key and at most one open key at a time, with typed value access.
// Reading a value of the wrong kind, or one that cannot be read or written, raises
// ERegistryException naming the value, so callers can state their defaults and let real
// problems surface as messages. The exception carries the system's error code, so that a
// caller that reports the failure can give the system's own reason.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "ui/system/Exception.h"

namespace ui {

class ERegistryException : public Exception {
public:
    ERegistryException(const std::string& message, LONG errorCode) : Exception(message), errorCode_(errorCode) {}
    // The system's code for the failure; ERROR_UNSUPPORTED_TYPE for a value of the wrong kind,
    // which the system read without complaint.
    LONG ErrorCode() const { return errorCode_; }

private:
    LONG errorCode_;
};

// A value as the registry holds it: its type and its bytes, whatever they are.
struct TRegistryValue {
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data;

    bool IsText() const { return Type == REG_SZ || Type == REG_EXPAND_SZ; }
    bool operator==(const TRegistryValue&) const = default;
};

class TRegistry {
public:
    // Root HKEY_CURRENT_USER; keys are opened (and created) with the given access.
    explicit TRegistry(REGSAM access = KEY_ALL_ACCESS);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return rootKey_; }
    // Closes the open key: a key path is only meaningful under the root it was opened from.
    void SetRootKey(HKEY root);

    // The open key, or null when none is open.
    HKEY CurrentKey() const { return currentKey_; }
    // Path of the open key below the root, without a leading backslash.
    const std::string& CurrentPath() const { return currentPath_; }

    // A key starting with '\' is taken from the root, any other from the open key (or the root
    // when none is open). On success the new key replaces the open one; on failure the open
    // key stays as it was and false is returned.
    bool OpenKey(const std::string& key, bool canCreate);
    // OpenKey for a caller that must say why a key could not be had: raises instead.
    void OpenKeyOrRaise(const std::string& key, bool canCreate);
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();

    bool KeyExists(const std::string& key) const;
    // Removes a key with all its subkeys; false when it could not be removed.
    bool DeleteKey(const std::string& key);
    bool DeleteValue(const std::string& name);
    // DeleteValue that raises with the system's reason, ERROR_FILE_NOT_FOUND for a value that
    // is not there.
    void DeleteValueOrRaise(const std::string& name);

    // With no open key there are no values.
    bool ValueExists(const std::string& name) const;

    // REG_SZ or REG_EXPAND_SZ, as stored (no expansion), up to the first NUL; a value with no
    // data reads as empty text whatever its kind.
    std::string ReadString(const std::string& name) const;
    // REG_DWORD; data longer than 4 bytes cannot be read into a number.
    int ReadInteger(const std::string& name) const;
    bool ReadBool(const std::string& name) const;
    // Any type, the bytes exactly as stored (a string type's are UTF-16); a value that is
    // missing or cannot be read raises.
    TRegistryValue ReadValue(const std::string& name) const;

    void WriteString(const std::string& name, const std::string& value);
    void WriteExpandString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int value);
    void WriteBool(const std::string& name, bool value);
    // Stores type and bytes exactly as given.
    void WriteValue(const std::string& name, const TRegistryValue& value);

    static constexpr const char* InvalidTypeMessage = "Invalid data type for '%s'";
    static constexpr const char* GetDataMessage = "Failed to get data for '%s'";
    static constexpr const char* SetDataMessage = "Failed to set data for '%s'";
    static constexpr const char* OpenKeyMessage = "Failed to open key '%s'";
    static constexpr const char* DeleteValueMessage = "Failed to delete '%s'";

private:
    LONG ChangeKey(const std::string& key, bool canCreate, REGSAM access);
    HKEY BaseKey(const std::string& key) const;
    void WriteData(const std::string& name, DWORD type, const void* data, DWORD size);
    [[noreturn]] static void Raise(const char* pattern, const std::string& name, LONG errorCode);

    HKEY rootKey_ = HKEY_CURRENT_USER;
    HKEY currentKey_ = nullptr;
    std::string currentPath_;
    REGSAM access_;
};

} // namespace ui
