// The shapes the module schema editor exchanges with the core: the draft, its edits, the answers and
// the derived view, the catalogue of field types and templates, and the module list's group tree.
import type { FieldDefinition, Module, OptionGroup } from '../../store/records';

/** What the editor edits: the module's editable part; the core normalises it on save. */
export interface ModuleDraft {
  worldId: string;
  name: string;
  description: string;
  colorTone: string;
  icon: string;
  isSystem: boolean;
  fields: FieldDefinition[];
  capabilities: Record<string, boolean>;
}

/** The new-field form: a partial field definition with every type's settings at hand. */
export interface FieldForm {
  label: string;
  key: string;
  type: string;
  required: boolean;
  advanced: boolean;
  placeholder: string;
  helpText: string;
  groupName: string;
  options?: string[];
  optionGroups?: OptionGroup[];
  timeline?: boolean;
  calendarRole?: string;
  allowedPrecisions?: string[];
  timelineDisplay?: string;
  allowedModuleIds?: string[];
  referenceMode?: string;
}

/** A condition as the editor sends it; typed values may still hold separators. */
export interface ConditionInput {
  mode: 'always' | 'byTag' | 'byFieldValue';
  tags?: string[] | string;
  sourceFieldKey?: string;
  operator?: 'includes' | 'equals';
  values?: string[] | string;
}

export interface VisibilityCondition {
  enabled: boolean;
  mode: 'byTag' | 'byFieldValue';
  tags?: string[];
  sourceFieldKey?: string;
  operator?: 'includes' | 'equals';
  values?: string[];
}

/** One edit of the draft or of the new-field form; the core names and checks the operations. */
export type ModuleDraftEdit =
  | { op: 'addField'; field: Partial<FieldForm> }
  | { op: 'setFieldKey'; fieldId: string; key: string }
  | { op: 'duplicateField' | 'removeField' | 'moveFieldUp' | 'moveFieldDown' | 'clearInvalidConditionValues'; fieldId: string }
  | { op: 'changeFieldType'; fieldId?: string; type: string }
  | { op: 'reorderFields'; ids: string[] }
  | { op: 'addOption'; fieldId?: string; option: string }
  | { op: 'removeOptions' | 'replaceOptions'; fieldId?: string; options: string[] }
  | { op: 'setOptionMode'; fieldId?: string; mode: 'flat' | 'grouped' }
  | { op: 'addOptionGroup'; fieldId?: string; name: string }
  | { op: 'renameOptionGroup'; fieldId?: string; groupId: string; name: string }
  | { op: 'removeOptionGroup'; fieldId?: string; groupId: string }
  | { op: 'addGroupedOption' | 'removeGroupedOption'; fieldId?: string; groupId: string; option: string }
  | { op: 'setCondition'; fieldId: string; condition: ConditionInput }
  | { op: 'togglePrecision'; fieldId?: string; precision: string; on: boolean }
  | { op: 'applyTemplate'; templateId: string };

export interface EditorMessage {
  title: string;
  text: string;
}

export interface ConditionSource {
  key: string;
  label: string;
  type: string;
  select: boolean;
  options: string[];
}

export interface FieldView {
  id: string;
  keyLocked: boolean;
  canFilter: boolean;
  canCondition: boolean;
  conditionSources: ConditionSource[];
  invalidConditionValues: string[];
  precisions?: string[];
}

export interface PreviewField {
  id: string;
  label: string;
  type: string;
  required: boolean;
  placeholder?: string;
  helpText?: string;
  sample: string;
}

export interface ModuleEditorView {
  dirty: boolean;
  problems: { fieldId: string; text: string }[];
  fields: FieldView[];
  preview: { title: string; fields: PreviewField[] }[];
}

export interface ModuleDraftAnswer {
  draft: ModuleDraft;
  view: ModuleEditorView;
  notice?: EditorMessage;
  warning?: EditorMessage;
  refused?: EditorMessage;
  /** A question to ask; nothing changed until the edit is sent again confirmed. */
  confirm?: string;
}

export interface FieldFormAnswer {
  field: FieldForm;
  refused?: EditorMessage;
}

export interface ModuleRef {
  id: string;
  name: string;
  colorTone: string;
}

export interface ModuleEditLoad {
  module: Module | null;
  draft: ModuleDraft;
  entryCount: number;
  worldModules: ModuleRef[];
}

export interface ModuleSaveResult {
  module: Module;
  created: boolean;
  prunedEntryIds: string[];
}

export interface LabelledValue {
  value: string;
  label: string;
}

export interface FieldTypeRule extends LabelledValue {
  filterable: boolean;
  conditionable: boolean;
  select: boolean;
  date: boolean;
  reference: boolean;
}

export interface ModuleTemplateCard {
  id: string;
  label: string;
  moduleName: string;
  tone: string;
  description: string;
  summary: string;
  fieldLabels: string[];
}

export interface ModuleSchemaCatalogue {
  fieldTypes: FieldTypeRule[];
  tones: LabelledValue[];
  capabilities: LabelledValue[];
  calendarRoles: LabelledValue[];
  precisions: LabelledValue[];
  timelineDisplays: LabelledValue[];
  referenceModes: LabelledValue[];
  templates: ModuleTemplateCard[];
  blankField: FieldForm;
}

export interface ModuleTreeGroup {
  name: string;
  ungrouped: boolean;
  moduleIds: string[];
}
