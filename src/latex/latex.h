// The LaTeX document: its frame (preamble, sheet changes, end) and the drawing of one label.
#pragma once

#include "latex/frame.h"
#include "latex/label.h"
#include "latex/text_output.h"
