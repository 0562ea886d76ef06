// Face mapping: the old faces and the generic names, each to an installed
// metric-compatible face.
#include "Font.h"
#include "Text.h"

#include <string>
#include <string_view>

namespace {

// Turns a requested font name, or a comma-separated list of names, into the face to use.
// MapFontFace walks the list from the left, Trimmed strips and lowers each entry, and LookUpFace
// compares it exactly with the table, so table names must be written in lower case. The first
// entry found decides the result.
std::string Trimmed(std::string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '"' || s[a] == '\''))
        ++a;
    // Testing b > a first keeps an entry of only blanks and quotes from reading before its start;
    // it becomes an empty string.
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '"' || s[b - 1] == '\''))
        --b;
    return LowerCase(s.substr(a, b - a));
}

struct FaceAlias {
    const char* Name;
    const char* Face;
};

// The old faces and the generic names, each to a metric-compatible free face.
constexpr FaceAlias FaceAliases[] = {
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"times roman", "Liberation Serif"},
    {"serif", "Liberation Serif"},
    {"liberation serif", "Liberation Serif"},
    {"dejavu serif", "DejaVu Serif"},
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},
    {"verdana", "Liberation Sans"},
    {"tahoma", "Liberation Sans"},
    {"sans-serif", "Liberation Sans"},
    {"system", "Liberation Sans"},
    {"liberation sans", "Liberation Sans"},
    {"dejavu sans", "DejaVu Sans"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"fixedsys", "Liberation Mono"},
    {"monospace", "Liberation Mono"},
    {"lucida console", "Liberation Mono"},
    {"terminal", "Liberation Mono"},
    {"liberation mono", "Liberation Mono"},
    {"dejavu sans mono", "DejaVu Sans Mono"},
};

const char* LookUpFace(std::string_view name)
{
    for (const FaceAlias& alias : FaceAliases)
        if (name == alias.Name) return alias.Face;
    return nullptr;
}

}   // namespace

std::string MapFontFace(std::string_view faceName)
{
    std::string_view rest = faceName;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        // Without a comma, substr takes all that is left. For "Foo, 'Arial'", foo is not in the
        // table, then arial gives Liberation Sans.
        std::string name = Trimmed(rest.substr(0, comma));
        if (const char* face = LookUpFace(name)) return face;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Reached for an empty name too, so the caller always gets a face.
    return "Liberation Sans";
}
