#pragma once
class wxPreviewFrame;

// Shows a print preview where it can be read: at a portrait or landscape
// page's proportions, as tall as the screen allows, on top, and closed by
// Escape. Called instead of Initialize and Show.
void ShowPreviewWindow(wxPreviewFrame* frame, bool landscape);
