#include "setup/su_netjoin.h"

void SU_JoinSetupWindow(TsWidget*, void*) {}
