// The countdown's buttons and its tick: the engine keeps the rules, the window only passes the
// events on.
#include "forms/MainDinglet.h"

void TDinglet::StartButtonClick() { Engine.Countdown().StartButtonClick(); }

void TDinglet::CancelButtonClick() { Engine.Countdown().CancelButtonClick(); }

void TDinglet::CountDownTimerTimer() { Engine.Countdown().CountDownTimerTimer(); }
