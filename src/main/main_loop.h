// The program's outermost loop: start-up pass, main menu (or registry recovery), the
// budget reset and the quit question with the sample restore, until the user quits.
#pragma once

#include <string>

namespace zb {

// The notice line on row 25 of the title screens and the greeting of the quit screen.
std::string NoticeLine();
std::string GreetingLine();

void MainLoop();
void QuitStep();

}  // namespace zb
