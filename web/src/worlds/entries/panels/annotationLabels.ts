// The names the editor shows for annotation positions, kinds and statuses.
import type { Annotation } from '../../../store/records';

export type AnnotationPosition = 'entry' | 'field' | 'career';

export const POSITIONS: { value: AnnotationPosition; label: string }[] = [
  { value: 'entry', label: '整个设定' },
  { value: 'field', label: '某个填写项' },
  { value: 'career', label: '职业与身份' },
];

export const KINDS: { value: string; label: string; description: string }[] = [
  { value: 'note', label: '备注', description: '普通说明或补充想法' },
  { value: 'todo', label: '待补充', description: '之后需要继续完善' },
  { value: 'confirm', label: '待确认', description: '暂定、存疑或需要查证' },
  { value: 'idea', label: '灵感', description: '可发展为剧情、设定或角色动机' },
  { value: 'revision', label: '修改建议', description: '后续可能需要改写或重构' },
  { value: 'source', label: '设定依据', description: '记录来源、版本或判断依据' },
];

/** An unknown kind reads as a note. */
export function kindLabel(kind: string): string {
  return (KINDS.find((k) => k.value === kind) ?? KINDS[0]).label;
}

export function statusLabel(status: string): string {
  return status === 'open' ? '未处理' : '已完成';
}

/** Where an annotation sits, with the field's label (else its key) for a field annotation. */
export function positionLabel(annotation: Annotation, fieldLabels: ReadonlyMap<string, string>): string {
  if (annotation.targetType === 'field') {
    const key = annotation.fieldKey ?? '';
    return `填写项批注 · ${fieldLabels.get(key) || key}`;
  }
  return annotation.targetType === 'career' ? '职业与身份批注' : '条目批注';
}
