/*
 * Decodes the fields that DWG records have in common before those of their own kind: handle,
 * extended data, proxy graphics, owner, reactors, layer, colour and line type. Entities enter
 * through readCommonEntityData and other objects through readCommonNonEntityData, and both run
 * readCommonData first. Each stream is read forward only, so a skipped or reordered read shifts
 * everything behind it. References to other objects stay in the template as handles and are not
 * resolved here.
 */
#include "draftel/CadObjectExtensions.h"
#include "draftel/CadUtils.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/util/CaseInsensitive.h"

#include "RefusedValues.h"

namespace Draftel::IO::DWG {

using Draftel::Exceptions::DwgException;
using Templates::CadEntityTemplate;
using Templates::CadTemplate;

void DwgObjectReader::readCommonData(CadTemplate& cadTemplate) {
    // R2000 up to, but not including, R2010 make this call ahead of the object's own handle. R13
    // and R14 make it later, after the extended data and any proxy graphics.
    if (R2000Plus && !R2010Plus) updateHandleReader();
    // The handle has to be set this early because owner and neighbour handles are worked out from
    // it.
    cadTemplate.CadObject()->SetHandle(_objectReader->HandleReference());
    cadTemplate.EDataTemplate = ReadExtendedData(*_objectReader, _extendedDataReading, _warnExtendedData);
}

void DwgObjectReader::readCommonEntityData(CadEntityTemplate& cadTemplate) {
    // This check is what makes the static_cast in readEntityMode valid.
    if (!ObjectAs<Entities::Entity>(cadTemplate.CadObject().get())) {
        throw InvalidOperationException("An entity record needs an entity to read into");
    }
    readCommonData(cadTemplate);

    if (_objectReader->ReadBit()) {
        // The cast to 32 bits turns a raw size of 0xFFFFFFFF into -1, which the next check refuses
        // before any bytes are read.
        const std::int64_t size = R2010Plus ? static_cast<std::int32_t>(_objectReader->ReadBitLongLong())
                                            : static_cast<std::int32_t>(_objectReader->ReadRawLong());
        if (size < 0) throw DwgException("Proxy graphics of " + std::to_string(size) + " bytes");
        cadTemplate.ProxyGraphics = std::make_unique<std::vector<std::uint8_t>>(_objectReader->ReadBytes(size));
    }
    if (R13_14Only) updateHandleReader();
    readEntityMode(cadTemplate);
}

void DwgObjectReader::readEntityMode(CadEntityTemplate& cadTemplate) {
    // Held by the template throughout: no count of its own is needed.
    Entities::Entity* const entity = static_cast<Entities::Entity*>(cadTemplate.CadObject().get());
    const std::uint64_t handle = entity->Handle();

    // The owner is read, never queued: reading an entity does not pull in its owner.
    if (_objectReader->Read2Bits() == 0) cadTemplate.OwnerHandle = _handlesReader->HandleReference(handle);

    readReactorsAndDictionaryHandle(cadTemplate);

    if (R13_14Only) {
        cadTemplate.LayerHandle = handleReference();
        if (!_objectReader->ReadBit()) cadTemplate.LineTypeHandle = handleReference();
    }

    // A clear bit means two link handles are stored, and the first is read only to reach the
    // second. A set bit stores none: handle 0x20 then queues 0x1F and 0x21 if they are still
    // unread, and NextEntity keeps its default.
    if (R2004Pre) {
        if (!_objectReader->ReadBit()) {
            handleReference(handle);
            cadTemplate.NextEntity = handleReference(handle);
        } else {
            // Entities of one owner have consecutive handles: the neighbours come next.
            if (handle > 0 && !_objects.IsRead(handle - 1)) _handles.push_back(handle - 1);
            if (!_objects.IsRead(handle + 1)) _handles.push_back(handle + 1);
        }
    }

    Transparency transparency = Transparency::ByLayer;
    bool isBookColor = false;
    entity->Color = _objectReader->ReadEnColor(transparency, isBookColor);
    entity->Transparency = transparency;
    if (R2004Plus && isBookColor) cadTemplate.ColorHandle = handleReference();

    entity->LineTypeScale = _objectReader->BitDouble();

    if (!R2000Plus) {
        entity->IsInvisible = (_objectReader->ReadBitShort() & 1) != 0;
        return;
    }

    cadTemplate.LayerHandle = handleReference();
    cadTemplate.LtypeFlags = _objectReader->Read2Bits();
    // Only code 3 is followed by a handle. The code itself stays in the template, since the other
    // values leave LineTypeHandle unset.
    if (cadTemplate.LtypeFlags == 3) cadTemplate.LineTypeHandle = handleReference();

    if (R2007Plus) {
        if (_objectReader->Read2Bits() == 3) cadTemplate.MaterialHandle = handleReference();
        _objectReader->ReadByte();
    }
    if (_objectReader->Read2Bits() == 3) handleReference();
    if (R2010Plus) {
        for (int visualStyle = 0; visualStyle < 3; ++visualStyle) {
            if (_objectReader->ReadBit()) handleReference();
        }
    }
    entity->IsInvisible = (_objectReader->ReadBitShort() & 1) != 0;
    entity->LineWeight = CadUtils::ToValue(_objectReader->ReadByte());
}

void DwgObjectReader::readReactorsAndDictionaryHandle(CadTemplate& cadTemplate) {
    const std::int32_t reactors = _objectReader->ReadBitLong();
    // A handle takes at least 8 bits, so 10 reactors need 80 bits in the handle stream.
    checkCount(reactors, 8, *_handlesReader, "reactors");
    for (std::int32_t i = 0; i < reactors; ++i) cadTemplate.ReactorsHandles.Add(handleReference());

    // Before R2004 no bit is read and the handle is present. From R2004 on, a set bit means there
    // is none.
    if (!R2004Plus || !_objectReader->ReadBit()) cadTemplate.XDictHandle = handleReference();
    if (R2013Plus) _objectReader->ReadBit();
}

void DwgObjectReader::readCommonNonEntityData(CadTemplate& cadTemplate) {
    readCommonData(cadTemplate);
    if (R13_14Only) updateHandleReader();
    cadTemplate.OwnerHandle = handleReference(cadTemplate.CadObject()->Handle());
    readReactorsAndDictionaryHandle(cadTemplate);
}

void DwgObjectReader::readXrefDependantBit(Tables::TableEntry& entry) {
    using Tables::StandardFlags;
    // The qualified call reaches the TableEntry version even if a derived entry has its own Flags.
    StandardFlags flags = entry.TableEntry::Flags();
    if (R2007Plus) {
        if ((_objectReader->ReadBitShort() & 0x100) != 0) flags = flags | StandardFlags::XrefDependent;
    } else {
        if (_objectReader->ReadBit()) flags = flags | StandardFlags::Referenced;
        _objectReader->ReadBitShort();
        if (_objectReader->ReadBit()) flags = flags | StandardFlags::XrefDependent;
    }
    entry.TableEntry::SetFlags(flags);
}

void DwgObjectReader::readEntryName(Tables::TableEntry& entry) {
    const std::string name = _textReader->ReadVariableText();
    // A name of nothing but white space leaves the entry's present name alone.
    if (name.find_first_not_of(" \t\r\n\v\f") != std::string::npos) entry.SetName(name);
}

void DwgObjectReader::readNameOrKeepDefault(Tables::TableEntry& entry) {
    const std::string name = _textReader->ReadVariableText();
    // Blank names are not filtered here, unlike in readEntryName: the setter sees every name.
    setOrKeepDefault(_builder, entry, "Name", [&] { entry.SetName(name); });
}

}  // namespace Draftel::IO::DWG
