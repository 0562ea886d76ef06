/*
 * Holds the section number that TForm1 writes and TForm2 reads.
 */
#include "Unit3.h"

int SectionNumber = 0;
