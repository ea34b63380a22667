// The UI driver of tests/support, compiled into this test program: the view tests link the platform's
// static libraries, and the support library would bring the shared platform (a second window system).
#include "../../support/UiDriver.cpp"
