/*
 * Runs the launcher with the built-in templates, then closes standard output, which can still turn
 * success into failure.
 */
#include "main/embedded_templates.h"
#include "main/launcher.h"

int main(int argc, char** argv) { return zb::WithOutputClosed(zb::LauncherMain(argc, argv, zb::EmbeddedTemplates())); }
