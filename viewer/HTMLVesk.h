// The HTML viewer control. This is the control the section window places on
// its page: its published properties and events, and loading by file name.
// Showing documents is built on top of it.
#pragma once

#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <functional>
#include <string>
#include <string_view>

enum class THTMLBorderStyle { htFocused, htNone, htSingle };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

using THotSpotEvent = std::function<void(TObject* Sender, const std::string& SRC)>;
using THotSpotClickEvent = std::function<void(TObject* Sender, const std::string& SRC, bool& Handled)>;

class ThtmlVesk : public TCustomControl {
public:
    explicit ThtmlVesk(TWinControl* parent);
    ~ThtmlVesk() override;

    // Loads an HTML file by its disc name, which may end in "#" and an anchor
    // name. Raises "Can't locate file: " + the name when there is no such file.
    void LoadFromFile(const std::string& name);
    // Raises OnHotSpotClick with CurrentUrl; answers Handled.
    virtual bool FireHotSpotClick();

    // Published properties, with the setter rules of the control.
    bool ViewImages() const { return FViewImages; }
    void SetViewImages(bool value);
    TColor DefBackground() const { return FDefBackground; }
    void SetDefBackground(TColor value);
    THTMLBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(THTMLBorderStyle value);
    int HistoryMaxCount() const { return FHistoryMaxCount; }
    void SetHistoryMaxCount(int value);
    const std::string& DefFontName() const { return FDefFontName; }
    void SetDefFontName(const std::string& value);
    const std::string& DefPreFontName() const { return FDefPreFontName; }
    void SetDefPreFontName(const std::string& value);
    int DefFontSize() const { return FDefFontSize; }
    void SetDefFontSize(int value);
    TColor DefFontColor() const { return FDefFontColor; }
    void SetDefFontColor(TColor value);
    TColor DefHotSpotColor() const { return FDefHotSpotColor; }
    void SetDefHotSpotColor(TColor value);
    int ImageCacheCount() const { return FImageCacheCount; }
    void SetImageCacheCount(int value);
    bool NoSelect() const { return FNoSelect; }
    void SetNoSelect(bool value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    TFontCharset CharSet() const { return FCharSet; }
    void SetCharSet(TFontCharset value);
    int MarginHeight() const { return FMarginHeight; }
    void SetMarginHeight(int value);
    int MarginWidth() const { return FMarginWidth; }
    void SetMarginWidth(int value);
    const std::string& ServerRoot() const { return FServerRoot; }
    void SetServerRoot(const std::string& value);

    bool Processing() const { return FProcessing; }
    const std::string& CurrentFile() const { return FCurrentFile; }
    std::string CurrentUrl;
    std::string CurrentTarget;

    THotSpotEvent OnHotSpotCovered;
    THotSpotClickEvent OnHotSpotClick;

protected:
    void Paint() override;

private:
    bool FViewImages = false;
    TColor FDefBackground = clBtnFace;
    THTMLBorderStyle FBorderStyle = THTMLBorderStyle::htFocused;
    int FHistoryMaxCount = 0;
    std::string FDefFontName = "Times New Roman";
    std::string FDefPreFontName = "Courier New";
    int FDefFontSize = 12;
    TColor FDefFontColor = clBtnText;
    TColor FDefHotSpotColor = clBlue;
    int FImageCacheCount = 5;
    bool FNoSelect = false;
    TScrollStyle FScrollBars = TScrollStyle::ssBoth;
    TFontCharset FCharSet = DEFAULT_CHARSET;
    int FMarginHeight = 5;
    int FMarginWidth = 10;
    std::string FServerRoot;
    bool FProcessing = false;
    std::string FCurrentFile;
};
