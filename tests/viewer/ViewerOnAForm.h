// A viewer 600 x 400 on a shown window, over a disc folder of the test's own.
#pragma once

#include "viewer/HTMLVesk.h"

#include "platform/Files.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class ViewerOnAForm : public testing::Test {
protected:
    void SetUp() override
    {
        Disc = TestFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        SetDiscRoot(Disc.string());
        Form = Application().CreateForm<TForm>();
        Form->SetClientSize(800, 600);
        View = std::make_unique<ThtmlVesk>(Form);
        View->SetBounds(0, 0, 600, 400);
        Form->Show();
    }
    void TearDown() override
    {
        View.reset();
        Application().DestroyForms();
        TakeMessages();
    }
    // Shows the page as \page.htm, painted.
    void Load(const std::string& html)
    {
        WriteFile(Disc / "page.htm", html);
        View->LoadFromFile("\\page.htm");
        Application().ProcessMessages();
        View->PaintPanel.Repaint();
    }

    std::filesystem::path Disc;
    TForm* Form = nullptr;
    std::unique_ptr<ThtmlVesk> View;
};
