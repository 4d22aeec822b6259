#pragma once
// The main frame, for what needs it as the parent of its windows.

class wxFrame;

// Set once by start-up right after the main frame is made, never cleared; null before.
extern wxFrame* main_form;
