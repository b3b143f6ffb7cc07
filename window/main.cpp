/*
 * Creates GameApp and runs it as the wxWidgets application.
 */
#include "window/app.h"

wxIMPLEMENT_APP(GameApp);
