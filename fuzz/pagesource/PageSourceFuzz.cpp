// The raw page reader of vesk check: the tags it finds in any bytes, the
// lines it gives their attributes, open comments and the check's notes.
// Every line it names lies within the page.
#include "fuzz/PageFuzz.h"

#include "tools/vesk/Check.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TPageSource source(std::string(reinterpret_cast<const char*>(data), size));
    int last = source.LastLine();
    Require(last >= 1);
    for (const char* name : {"A", "IMG", "BODY", "AREA", "MAP", "BASE"})
        while (const TPageSource::TTag* tag = source.NextTag(name)) {
            for (const char* attribute : {"HREF", "SRC", "NAME", "USEMAP", "BACKGROUND"}) {
                int line = source.AttributeLine(*tag, attribute);
                Require(line >= 1 && line <= last);
            }
        }
    int open = source.OpenCommentLine();
    Require(open >= 0 && open <= last);
    for (const std::string& note : source.CheckNotes())
        Require(note.size() <= size);
    return 0;
}
