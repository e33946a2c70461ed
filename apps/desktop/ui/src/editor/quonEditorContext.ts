import type { ContextMemberName } from './memberTable'
import type { EditorCoreMembers } from './members/coreMembers'
import type { PaginationMembers } from './members/paginationMembers'
import type { SelectionMembers } from './selection/selectionMembers'
import type { GroupMembers } from './selection/groupMembers'
import type { UndoMembers } from './undo/undoMembers'
import type { BlockMembers } from './blocks/blockMembers'
import type { ArrangeMembers } from './blocks/arrangeMembers'
import type { RotationMembers } from './blocks/rotation'
import type { ShapeMembers } from './blocks/creationGestures'
import type { TableActionMembers } from './blocks/tableAction'
import type { TableEditingMembers } from './blocks/tableEditingMembers'
import type { SectionMembers } from './sections/sectionMembers'
import type { LoadSaveMembers } from './io/loadSaveMembers'
import type { FrameMembers } from './frame/frameMembers'
import type { ClipboardMembers } from './clipboard/clipboardMembers'
import type { TextStyleMembers } from './textStyles/textStyleMembers'
import type { DataFieldMembers } from './data/dataFieldMembers'
import type { FillMarkMembers } from './data/fillMarkMembers'
import type { FormFieldInsertionMembers } from './data/formFieldInsertion'
import type { FormFieldSelectionMembers } from './data/formFieldSelection'
import type { InsertionMembers } from './insertion/insertionMembers'
import type { TemplatePageMembers } from './templates/templatePageMembers'
import type { ProcessListMembers } from './templates/processListMembers'
import type { ProductPropsMembers } from './dataEditors/productPropsMembers'
import type { ShapePathMembers } from './blocks/shapePathMembers'
import type { BoundBlockInsertionMembers } from './data/boundBlockInsertion'

/**
 * The editor context: one object per editor instance, created once and never
 * replaced. Each editor module contributes its members' interface here.
 */
export interface QuonEditorContext
  extends EditorCoreMembers,
    PaginationMembers,
    SelectionMembers,
    GroupMembers,
    UndoMembers,
    BlockMembers,
    ArrangeMembers,
    RotationMembers,
    ShapeMembers,
    TableActionMembers,
    TableEditingMembers,
    SectionMembers,
    LoadSaveMembers,
    FrameMembers,
    ClipboardMembers,
    TextStyleMembers,
    DataFieldMembers,
    FillMarkMembers,
    FormFieldInsertionMembers,
    FormFieldSelectionMembers,
    InsertionMembers,
    TemplatePageMembers,
    ProcessListMembers,
    ProductPropsMembers,
    ShapePathMembers,
    BoundBlockInsertionMembers {}

/** Members of the full table that no module contributes yet. */
export type MissingContextMembers = Exclude<ContextMemberName, keyof QuonEditorContext>

/** Every key of the context is a member of the table (no stray members). */
type StrayMembers = Exclude<keyof QuonEditorContext, ContextMemberName>
const noStrayMembers: [StrayMembers] extends [never] ? true : false = true
void noStrayMembers
