"""The balance tool: simulated players through the real game, drawn into one page."""
