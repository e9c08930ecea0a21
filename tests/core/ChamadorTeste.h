#pragma once
// Moved to tests/support; this forwarder goes once no test includes it by its old path.
#include "../support/ChamadorTeste.h"
