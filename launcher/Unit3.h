// The section number the menu window hands to the section window.
#pragma once

// 1 history, 2 photo archive, 3 discography, 4 help; 0 until a section is chosen.
extern int SectionNumber;
