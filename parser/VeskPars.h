// The HTML parser unit: the vocabulary and the scanner.
#pragma once

#include "VeskScan.h"
#include "VeskVocab.h"
