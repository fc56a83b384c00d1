// TExeVersion: the string fields of a file's version resource (by default the running
// program's own) as read-only texts, plus the four parts of its file version. Nothing is cached:
// every read loads the version block afresh, so read what you need once.
#pragma once
#include <string>

#include "ui/framework/Component.h"

class TExeVersion : public ui::TComponent {
public:
    explicit TExeVersion(ui::TComponent* owner = nullptr);
    ~TExeVersion() override;

    std::string FileName;

    std::string GetCompanyName() const;
    std::string GetFileDescription() const;
    std::string GetFileVersion() const;
    std::string GetInternalName() const;
    std::string GetLegalCopyright() const;
    std::string GetLegalTrademarks() const;
    std::string GetOriginalFilename() const;
    std::string GetProductName() const;
    std::string GetProductVersion() const;
    std::string GetComments() const;
    std::string GetMajorVersion() const;
    std::string GetMinorVersion() const;
    std::string GetRelease() const;
    std::string GetBuild() const;

    // Longest text a property returns (the reading buffer holds one more for the NUL).
    static constexpr int MaxFieldLength = 259;

private:
    std::string ReadField(const char* field) const;
};

// Reads one string field of the first translation of fileName's version resource. Returns the
// field's full length, or 0 when it cannot be read (and then leaves buffer alone). When buffer
// is given, up to bufferSize - 1 characters are copied and the text is always NUL-terminated.
int GetFileVersionField(const char* fileName, const char* fieldName, char* buffer, int bufferSize);
