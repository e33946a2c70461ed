/*
 * Declares one free function per kind of symbol-table entry, each taking the section writer,
 * through which the record's groups reach the stream, and the entry as a const reference.
 */
#pragma once

#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/Tables/Layer.h"
#include "draftel/Tables/LineType.h"
#include "draftel/Tables/TextStyle.h"
#include "draftel/Tables/UCS.h"
#include "draftel/Tables/VPort.h"
#include "draftel/Tables/View.h"

namespace Draftel::IO::DXF {

// A forward declaration is enough because the functions below take the section only by reference;
// code that calls its members needs DxfSectionWriterBase.h.
class DxfSectionWriterBase;

// The own groups of each symbol-table record, written after its name and flags.
namespace TableRecords {
void WriteBlockRecord(DxfSectionWriterBase& section, const Tables::BlockRecord& record);
void WriteLayer(DxfSectionWriterBase& section, const Tables::Layer& layer);
void WriteLineType(DxfSectionWriterBase& section, const Tables::LineType& lineType);
void WriteTextStyle(DxfSectionWriterBase& section, const Tables::TextStyle& style);
void WriteView(DxfSectionWriterBase& section, const Tables::View& view);
void WriteUcs(DxfSectionWriterBase& section, const Tables::UCS& ucs);
void WriteVPort(DxfSectionWriterBase& section, const Tables::VPort& vport);
// The handle is not left to this function: writeCommonObjectData writes it, under 105 for a
// dimension style.
void WriteDimensionStyle(DxfSectionWriterBase& section, const Tables::DimensionStyle& style);
}  // namespace TableRecords

}  // namespace Draftel::IO::DXF
