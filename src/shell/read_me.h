// The read-me screen: one screen of advice, word-wrapped at display time.
#pragma once

void ShowReadMe();
