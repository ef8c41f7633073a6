#pragma once

// The four statuses the player levels up. The save store keeps one level for each; the economy
// turns the levels into beam values (and calls the type StatusManager::Status).
enum class StatusKind : int { strength = 0, speed = 1, stamina = 2, offline = 3, size = 4 };
