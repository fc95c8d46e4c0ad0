// The text-screen toolkit: every public header.
#pragma once

#include "textscreen/button.h"
#include "textscreen/desktop.h"
#include "textscreen/draw.h"
#include "textscreen/keys.h"
#include "textscreen/label.h"
#include "textscreen/screen.h"
#include "textscreen/separator.h"
#include "textscreen/strut.h"
#include "textscreen/table.h"
#include "textscreen/widget.h"
#include "textscreen/window.h"
