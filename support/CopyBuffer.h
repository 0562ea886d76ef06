#pragma once

#include <string>
#include <string_view>

// Where copied text is collected (the document root's CopyBuffer): one
// operation, append.
class TCopyBuffer {
public:
    // Appends the first count characters of the text (fewer when it is shorter).
    void Append(std::string_view text, int count);
    const std::string& Text() const { return Buffer; }
    void Clear() { Buffer.clear(); }
private:
    std::string Buffer;
};

// Appends the first length characters of the text and CR LF.
void WriteCopyLine(TCopyBuffer& buffer, std::string_view text, int length);
