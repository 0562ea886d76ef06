// Scripts: a SCRIPT's text goes to the viewer's script handler.
#include "VeskBuild.h"

#include <string>

// The script text goes to the viewer's OnScript handler with CR LF line ends
// and entities as written; the string's terminating zero is the zero byte
// that ends it. Without a handler the script is read and dropped.
void THtmlBuilder::HandleScript()
{
    if (!DocRoot.Viewer().HandlesScripts()) {
        Scan.NextScriptSymbol();
        while (Sym() != EndScript && Sym() != InputEnd)
            Scan.NextScriptSymbol();
        return;
    }
    struct TScriptModeGuard {
        THtmlScanner& Scan;
        ~TScriptModeGuard() { Scan.ScriptMode = false; }
    } guard{Scan};
    Scan.ScriptMode = true;
    const TAttribute* language = Attrs().FindAttribute(AttrLanguage);
    std::string script;
    script.reserve(32500);
    for (Scan.NextScriptSymbol(); Sym() != EndScript && Sym() != InputEnd; Scan.NextScriptSymbol())
        script += Sym() == SourceLineEnd ? std::string("\r\n") : Scan.TokenText();
    DocRoot.Viewer().ScriptMet(language ? language->Text : std::string(), script);
}
