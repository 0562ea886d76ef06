/*
 * Gathers copied text; negative counts are stopped before the cast would make them huge.
 */
#include "support/CopyBuffer.h"

void TCopyBuffer::Append(std::string_view text, int count)
{
    if (count <= 0) return;
    Buffer.append(text.substr(0, static_cast<std::size_t>(count)));
}

void WriteCopyLine(TCopyBuffer& buffer, std::string_view text, int length)
{
    buffer.Append(text, length);
    buffer.Append("\r\n", 2);
}
