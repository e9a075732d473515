// Reads a .NET binary-serialized object graph (the records of the published remoting binary
// format) into a Graph. Every length is checked against the bytes left and every count
// against the limits before anything is allocated; a damaged file gives a message, no graph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "persist/nrbf/nrbf_graph.h"

namespace ADV::Nrbf {

struct ReadLimits {
  std::size_t maxObjects = std::size_t{1} << 22;  // class objects, arrays and strings
  std::size_t maxValues = std::size_t{1} << 24;   // members and elements, all objects together
  std::size_t maxMembers = 4096;                  // members of one class
  // Nulls that runs of nulls may stand for, all runs together, besides one for each byte of
  // the file: a run of five bytes may claim two billion, and each null read costs a value.
  std::size_t maxRunNulls = std::size_t{1} << 14;
  int maxDepth = 64;                              // records nested inside records
  bool allowCycles = false;  // save files never hold a cycle; a cycle marks a forged file
};

struct ReadResult {
  std::optional<Graph> graph;
  std::string error;  // why there is no graph
};

ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace ADV::Nrbf
