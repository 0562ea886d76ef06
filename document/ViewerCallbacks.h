// What the document asks of the viewer that shows it, and the stand-in a
// document without a viewer refers to.
#pragma once

#include "document/Section.h"

#include "platform/Classes.h"

#include <string>

class TControl;
class TFormControlObj;
class TStream;
class TWinControl;

// What the document asks of the viewer that shows it; the viewer implements
// it and the root only refers to it. Where the document behaves differently
// without an application's handler, a Handles... question says whether there is one.
class TViewerCallbacks {
public:
    virtual ~TViewerCallbacks() = default;
    // A link text as a full local file name (how pictures are found).
    virtual std::string ExpandLinkName(const std::string& link) = 0;
    // Whether pictures are asked for through ImageRequested rather than read from files.
    virtual bool HandlesImageRequests() const = 0;
    // A picture by its name as written in the page; the answer comes back in stream.
    virtual void ImageRequested(const std::string& src, TStream*& stream) = 0;
    // A form control with an ONCLICK attribute was clicked.
    virtual void ObjectClicked(TFormControlObj& control, const std::string& onClick) = 0;
    // The root's BackgroundColor was set.
    virtual void BackgroundChanged() = 0;
    // Whether a form submission goes anywhere; without it submitting does nothing.
    virtual bool HandlesFormSubmits() const = 0;
    virtual void FormSubmitted(const std::string& action, const std::string& target, const std::string& encType,
                               const std::string& method, const TStringList& results) = 0;
    // Whether scripts are wanted; without it a script's text is read and dropped.
    virtual bool HandlesScripts() const = 0;
    virtual void ScriptMet(const std::string& language, const std::string& script) = 0;
    // A form control of the page got the focus.
    virtual void ControlFocused(TFormControlObj& control) = 0;
    // The window the page's form controls are children of.
    virtual TWinControl* ControlParent() = 0;
    // Layout removed these sections (a table it could not lay out): nothing
    // may name them any more.
    virtual void SectionsRemoved(const TSectionSet& sections) = 0;
    // The window the page is painted on, whose rectangles an animated picture
    // repaints; none without one.
    virtual TControl* PaintWindow() { return nullptr; }
};

// What a root without a viewer refers to: nothing is handled, link names
// stay as written, controls have no parent. Test doubles start from it.
class TNoViewer : public TViewerCallbacks {
public:
    std::string ExpandLinkName(const std::string& link) override { return link; }
    bool HandlesImageRequests() const override { return false; }
    void ImageRequested(const std::string&, TStream*&) override {}
    void ObjectClicked(TFormControlObj&, const std::string&) override {}
    void BackgroundChanged() override {}
    bool HandlesFormSubmits() const override { return false; }
    void FormSubmitted(const std::string&, const std::string&, const std::string&, const std::string&,
                       const TStringList&) override
    {
    }
    bool HandlesScripts() const override { return false; }
    void ScriptMet(const std::string&, const std::string&) override {}
    void ControlFocused(TFormControlObj&) override {}
    TWinControl* ControlParent() override { return nullptr; }
    void SectionsRemoved(const TSectionSet&) override {}
};
