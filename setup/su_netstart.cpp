#include "setup/su_netstart.h"

void SU_ServerSetupWindow(TsWidget*, void*) {}
void SU_WarpSetupWindow(TsWidget*, void*) {}
