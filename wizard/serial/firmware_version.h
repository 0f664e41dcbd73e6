// Reading the card's version texts through the port the last search found (declared with the
// main form's procedures).
#pragma once

#include "forms/procedures.h"
