#include "draftel/dwg/readers/DwgHeaderReader.h"

#include <exception>

#include "draftel/Color.h"
#include "draftel/Exceptions.h"
#include "draftel/dwg/readers/DwgSectionDefinition.h"
#include "draftel/dwg/streams/DwgMergedReader.h"
#include "draftel/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO::DWG {

using DwgStreamReaders::DwgStreamReaderBase;

DwgHeaderReader::DwgHeaderReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader, CadHeader& header)
    : DwgSectionIO(version), _reader(std::move(reader)), _header(header) {
    _header.Version = version;
}

void DwgHeaderReader::Read(std::int32_t maintenanceVersion, DwgHeaderHandlesCollection& handles) {
    IDwgStreamReader& mainReader = *_reader;
    checkSentinel(mainReader, *DwgSectionDefinition::StartSentinel(SectionName()));

    const std::int64_t size = mainReader.ReadRawLong();
    if ((R2010Plus && maintenanceVersion > 3) || R2018Plus) mainReader.ReadRawLong();
    const std::int64_t start = mainReader.PositionInBits();

    std::unique_ptr<IDwgStreamReader> textReader;
    std::unique_ptr<IDwgStreamReader> handleReader;
    std::unique_ptr<IDwgStreamReader> merged;
    IDwgStreamReader* reader = &mainReader;
    if (R2007Plus) {
        const std::int64_t bits = mainReader.ReadRawLong();
        textReader = DwgStreamReaderBase::GetStreamHandler(_version, HugeMemoryStream::Clone(mainReader.Stream()));
        textReader->SetEncoding(mainReader.Encoding());
        textReader->SetPositionByFlag(start + bits - 1);
        handleReader = DwgStreamReaderBase::GetStreamHandler(_version, HugeMemoryStream::Clone(mainReader.Stream()));
        handleReader->SetPositionInBits(start + bits);
        merged = std::make_unique<DwgMergedReader>(mainReader, *textReader, *handleReader);
        reader = merged.get();
    }

    readVariables(*reader, mainReader, handles);

    try {
        mainReader.SetPositionInBits(start + size * 8);
        mainReader.ResetShift();
        checkSentinel(*reader, *DwgSectionDefinition::EndSentinel(SectionName()));
    } catch (const std::exception&) {
        notify("An error ocurred at the end of the Header reading", NotificationType::Error, std::current_exception());
    }
}

void DwgHeaderReader::checkDimensionValue(double value, bool accepted, const char* message) {
    if (accepted) return;
    notify(std::string(message) + " The header keeps its default instead of " + std::to_string(value) + ".",
           NotificationType::Warning);
}

void DwgHeaderReader::readColorIndex(IDwgStreamReader& reader) {
    const std::int16_t index = reader.ReadBitShort();
    try {
        (void)Color(index);
    } catch (const ArgumentException& error) {
        notify(error.Message() + " The header keeps its default colour instead of index " + std::to_string(index) + ".",
               NotificationType::Warning);
    }
}

// The rows of the header section in stream order. Values that the drawing model has no header
// variable for yet are read to keep the bit position and then dropped.
void DwgHeaderReader::readVariables(IDwgStreamReader& r, IDwgStreamReader& mainReader,
                                    DwgHeaderHandlesCollection& handles) {
    const auto repeat = [](int count, auto read) {
        for (int i = 0; i < count; ++i) read();
    };
    const auto bits = [&](int count) { repeat(count, [&] { r.ReadBit(); }); };
    const auto shorts = [&](int count) { repeat(count, [&] { r.ReadBitShort(); }); };
    const auto longs = [&](int count) { repeat(count, [&] { r.ReadBitLong(); }); };
    const auto doubles = [&](int count) { repeat(count, [&] { r.ReadBitDouble(); }); };
    const auto points = [&](int count) { repeat(count, [&] { r.Read3BitDouble(); }); };
    const auto rawPoints = [&](int count) { repeat(count, [&] { r.Read2RawDouble(); }); };
    const auto texts = [&](int count) { repeat(count, [&] { r.ReadVariableText(); }); };
    const auto chars = [&](int count) { repeat(count, [&] { r.ReadRawChar(); }); };
    const auto colors = [&](int count) {
        repeat(count, [&] {
            try {
                r.ReadCmColor(false);
            } catch (const ArgumentException& error) {
                notify(error.Message() + " The header keeps its default colour.", NotificationType::Warning);
            }
        });
    };
    const auto handle = [&](const char* name) { handles.SetHandle(name, r.HandleReference()); };

    if (R2013Plus) r.ReadBitLongLong();  // $REQUIREDVERSIONS
    doubles(4);
    texts(4);
    longs(2);
    if (R13_14Only) shorts(1);
    if (R2004Pre) r.HandleReference();  // the current viewport, not kept
    bits(2);                            // $DIMASO, $DIMSHO
    if (R13_14Only) bits(1);            // DIMSAV
    bits(7);                            // $PLINEGEN ... $LIMCHECK
    if (R13_14Only) bits(1);            // $BLIPMODE
    if (R2004Plus) bits(1);
    bits(2);  // $USRTIMER, $SKPOLY
    r.ReadBitAsShort();  // $ANGDIR
    bits(1);             // $SPLFRAME
    if (R13_14Only) bits(2);
    bits(2);  // $MIRRTEXT, $WORLDVIEW
    if (R13_14Only) bits(1);
    bits(3);  // $TILEMODE, $PLIMCHECK, $VISRETAIN
    if (R13_14Only) bits(1);
    bits(2);                  // $DISPSILH, $PELLIPSE
    r.ReadBitShortAsBool();  // $PROXYGRAPHICS
    if (R13_14Only) shorts(1);
    shorts(5);  // $TREEDEPTH, $LUNITS, $LUPREC, $AUNITS, $AUPREC
    if (R13_14Only) shorts(1);  // $OSMODE
    shorts(1);                  // $ATTMODE
    if (R13_14Only) shorts(1);
    shorts(1);  // $PDMODE
    if (R13_14Only) shorts(1);
    if (R2004Plus) longs(3);
    shorts(19);  // $USERI1 ... $TEXTQLTY
    doubles(21);  // $LTSCALE ... $CELTSCALE
    texts(1);     // $MENU
    r.ReadDateTime();  // $TDCREATE
    r.ReadDateTime();  // $TDUPDATE
    if (R2004Plus) longs(3);
    r.ReadTimeSpan();  // $TDINDWG
    r.ReadTimeSpan();  // $TDUSRTIMER
    colors(1);         // $CECOLOR
    _header.HandleSeed = mainReader.HandleReference();  // $HANDSEED, always in the main stream
    handle("CLAYER");
    handle("TEXTSTYLE");
    handle("CELTYPE");
    if (R2007Plus) handle("CMATERIAL");
    handle("DIMSTYLE");
    handle("CMLSTYLE");
    if (R2000Plus) doubles(1);  // $PSVPSCALE
    points(3);                  // $PINSBASE, $PEXTMIN, $PEXTMAX
    rawPoints(2);               // $PLIMMIN, $PLIMMAX
    doubles(1);                 // $PELEVATION
    points(3);                  // $PUCSORG, $PUCSXDIR, $PUCSYDIR
    handle("UCSNAME_PSPACE");
    if (R2000Plus) {
        handle("PUCSORTHOREF");
        shorts(1);
        handle("PUCSBASE");
        points(6);  // $PUCSORGTOP ... $PUCSORGBACK
    }
    points(3);     // $INSBASE, $EXTMIN, $EXTMAX
    rawPoints(2);  // $LIMMIN, $LIMMAX
    doubles(1);    // $ELEVATION
    points(3);     // $UCSORG, $UCSXDIR, $UCSYDIR
    handle("UCSNAME_MSPACE");
    if (R2000Plus) {
        handle("UCSORTHOREF");
        shorts(1);
        handle("UCSBASE");
        points(6);  // $UCSORGTOP ... $UCSORGBACK
        texts(2);   // $DIMPOST, $DIMAPOST
    }
    if (R13_14Only) {
        bits(11);   // $DIMTOL ... $DIMSOXD
        chars(2);   // $DIMALTD, $DIMZIN
        bits(2);    // $DIMSD1, $DIMSD2
        chars(3);   // $DIMTOLJ, $DIMJUST, $DIMFIT
        bits(1);    // $DIMUPT
        chars(4);   // $DIMTZIN, $DIMALTZ, $DIMALTTZ, $DIMTAD
        shorts(6);  // $DIMUNIT ... $DIMALTTD
        handle("DIMTXSTY");
    }
    const double dimScale = r.ReadBitDouble();
    checkDimensionValue(dimScale, dimScale >= 0, "The ScaleFactor must be equals or greater than zero.");
    const double arrowSize = r.ReadBitDouble();
    checkDimensionValue(arrowSize, arrowSize >= 0, "The ArrowSize must be equals or greater than zero.");
    doubles(7);  // $DIMEXO ... $DIMTM
    if (R2007Plus) {
        doubles(2);  // $DIMFXL, $DIMJOGANG
        shorts(1);   // $DIMTFILL
        colors(1);   // $DIMTFILLCLR
    }
    if (R2000Plus) {
        bits(6);    // $DIMTOL ... $DIMSE2
        shorts(3);  // $DIMTAD, $DIMZIN, $DIMAZIN
    }
    if (R2007Plus) shorts(1);  // $DIMARCSYM
    const double textHeight = r.ReadBitDouble();
    checkDimensionValue(textHeight, textHeight > 0, "The TextHeight must be greater than zero.");
    doubles(7);                // $DIMCEN ... $DIMGAP
    if (R13_14Only) texts(5);  // $DIMPOST, $DIMAPOST, $DIMBLK, $DIMBLK1, $DIMBLK2
    if (R2000Plus) {
        doubles(1);  // $DIMALTRND
        bits(1);     // $DIMALT
        shorts(1);   // $DIMALTD
        bits(4);     // $DIMTOFL, $DIMSAH, $DIMTIX, $DIMSOXD
    }
    colors(3);  // $DIMCLRD, $DIMCLRE, $DIMCLRT
    if (R2000Plus) {
        shorts(11);  // $DIMADEC ... $DIMJUST
        bits(2);     // $DIMSE1, $DIMSE2
        shorts(4);   // $DIMTOLJ, $DIMTZIN, $DIMALTZ, $DIMALTTZ
        bits(1);     // $DIMUPT
        shorts(1);   // $DIMATFIT
    }
    if (R2007Plus) bits(1);  // $DIMFXLON
    if (R2010Plus) {
        bits(1);     // $DIMTXTDIRECTION
        doubles(1);  // $DIMALTMZF
        texts(1);    // $DIMALTMZS
        doubles(1);  // $DIMMZF
        texts(1);    // $DIMMZS
    }
    if (R2000Plus) {
        handle("DIMTXSTY");
        handle("DIMLDRBLK");
        handle("DIMBLK");
        handle("DIMBLK1");
        handle("DIMBLK2");
    }
    if (R2007Plus) {
        handle("DIMLTYPE");
        handle("DIMLTEX1");
        handle("DIMLTEX2");
    }
    if (R2000Plus) shorts(2);  // $DIMLWD, $DIMLWE
    handle("BLOCK_CONTROL_OBJECT");
    handle("LAYER_CONTROL_OBJECT");
    handle("STYLE_CONTROL_OBJECT");
    handle("LINETYPE_CONTROL_OBJECT");
    handle("VIEW_CONTROL_OBJECT");
    handle("UCS_CONTROL_OBJECT");
    handle("VPORT_CONTROL_OBJECT");
    handle("APPID_CONTROL_OBJECT");
    handle("DIMSTYLE_CONTROL_OBJECT");
    if (R13_15Only) handle("VIEWPORT_ENTITY_HEADER_CONTROL_OBJECT");
    handle("DICTIONARY_ACAD_GROUP");
    handle("DICTIONARY_ACAD_MLINESTYLE");
    handle("DICTIONARY_NAMED_OBJECTS");
    if (R2000Plus) {
        shorts(2);  // stacked text alignment and size
        texts(2);   // $HYPERLINKBASE, $STYLESHEET
        handle("DICTIONARY_LAYOUTS");
        handle("DICTIONARY_PLOTSETTINGS");
        handle("DICTIONARY_PLOTSTYLES");
    }
    if (R2004Plus) {
        handle("DICTIONARY_MATERIALS");
        handle("DICTIONARY_COLORS");
    }
    if (R2007Plus) handle("DICTIONARY_VISUALSTYLE");
    if (R2013Plus) handle("DICTIONARY_VISUALSTYLE");
    if (R2000Plus) {
        longs(1);   // the flags word: $CELWEIGHT, $ENDCAPS, $JOINSTYLE, $LWDISPLAY, $XEDIT, $EXTNAMES, $PSTYLEMODE
        shorts(1);  // $INSUNITS
        const std::int16_t plotStyleType = r.ReadBitShort();  // $CEPSNTYPE
        if (plotStyleType == 3) handle("CPSNID");
        texts(2);  // $FINGERPRINTGUID, $VERSIONGUID
    }
    if (R2004Plus) {
        repeat(6, [&] { r.ReadByte(); });  // $SORTENTS ... $HALOGAP
        readColorIndex(r);                 // obscured colour
        readColorIndex(r);                 // interfere colour
        repeat(2, [&] { r.ReadByte(); });  // obscured type, intersection display
        texts(1);                          // $PROJECTNAME
    }
    handle("PAPER_SPACE");
    handle("MODEL_SPACE");
    handle("BYLAYER");
    handle("BYBLOCK");
    handle("CONTINUOUS");
    if (R2007Plus) {
        bits(1);     // $CAMERADISPLAY
        longs(2);
        doubles(6);  // ..., $STEPSPERSEC, $STEPSIZE, $3DDWFPREC, $LENSLENGTH, $CAMERAHEIGHT
        chars(2);    // $SOLIDHIST, $SHOWHIST
        doubles(6);  // $PSOLWIDTH ... $LOFTMAG2
        shorts(1);   // $LOFTPARAM
        chars(1);    // $LOFTNORMALS
        doubles(3);  // $LATITUDE, $LONGITUDE, $NORTHDIRECTION
        longs(1);    // $TIMEZONE
        chars(4);    // $LIGHTGLYPHDISPLAY, -, $DWFFRAME, $DGNFRAME
        bits(1);
        colors(1);  // $INTERFERECOLOR
        handle("INTERFEREOBJVS");
        handle("INTERFEREVPVS");
        handle("DRAGVS");
        r.ReadByte();  // $CSHADOW
        doubles(1);    // $SHADOWPLANELOCATION
    }
}

}  // namespace Draftel::IO::DWG
