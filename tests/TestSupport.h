// Helpers shared by the test programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Every message box text shown since the last call of TakeMessages (the test
// main replaces the message box, so nothing ever waits for a click).
std::vector<std::string> TakeMessages();

// A fresh folder of the running test below the build tree's output folder,
// emptied first.
std::filesystem::path TestFolder(const std::string& name);

// Writes bytes to a native file, making its folders.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

class TControl;

// Real input for a control, as the toolkit delivers it to the control under
// the pointer: a mouse move with no button held, and a left-button click.
void MouseMoveTo(const TControl& control, int x, int y);
void MouseClickOn(const TControl& control, int x, int y);
// A left-button drag: press at the first point, moves with the button held
// on the way, release at the last point.
void MouseDrag(const TControl& control, int x0, int y0, int x1, int y1);
void MouseDoubleClickOn(const TControl& control, int x, int y);
void MouseWheelOn(const TControl& control, int x, int y, int delta);

// The folder of the sample disc in the source tree.
std::filesystem::path SampleDisc();
