// Between SerialPara and the five lists of the "串口" page. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "config/pagebase/listentries.h"
#include "zalAlarmHost.h"

inline constexpr int kSerialLists = 5;

// The lists in record order: list i stands for byte i of the record
// (port type, baud rate, data bits, parity, stop bits). Each entry's value
// is what the record stores for it.
const std::array<std::span<const ListEntry>, kSerialLists> &SerialLists();

// The position each list shows; -1 (no selection) for a value outside it.
std::array<int, kSerialLists> SerialPositions(const SerialPara &record);

// The record the lists show. A list without a selection (the module reported
// a value outside it) keeps that byte of `kept`, the record last read, so
// an unknown value goes back to the module unchanged.
SerialPara SerialRecord(const std::array<int, kSerialLists> &positions, const SerialPara &kept);
