// The entry editor's annotations: the core's panel of the stored entry (annotations in annotation
// order, counts in all and per field), the form for a new one, and the list filter. Shared by the
// annotation section and the field cards' "批注" buttons. Writes take effect at once.
import { entryEditor } from '../../../api';
import { PageState } from '../../../store/pageState';
import { subscribeCoalesced } from '../../../store/worldChangeBus';
import type { AnnotationPosition } from './annotationLabels';
import type { AnnotationPanel, AnnotationPanelChange } from './panelTypes';

export type AnnotationFilter = 'open' | 'all';

export interface Notify {
  success: (n: { title: string; description?: string }) => void;
  warning: (n: { title: string; description?: string }) => void;
  error: (n: { title: string; description?: string; duration?: number }) => void;
}

export interface AnnotationState {
  worldId: string;
  /** The stored entry; empty for a new one, which takes no annotations. */
  entryId: string;
  panel: AnnotationPanel | null;
  loading: boolean;
  position: AnnotationPosition;
  fieldKey: string;
  kind: string;
  content: string;
  filter: AnnotationFilter;
  busy: boolean;
  /** Bumped when a field card or the career section asks to be annotated: the section comes into view. */
  focusTick: number;
}

/** Error toasts stay this long, in seconds. */
const ERROR_SECONDS = 3.2;

const FRESH: AnnotationState = {
  worldId: '', entryId: '', panel: null, loading: false, position: 'entry', fieldKey: '', kind: 'note',
  content: '', filter: 'open', busy: false, focusTick: 0,
};

export class EntryAnnotationStore extends PageState<AnnotationState> {
  private request = 0;

  constructor() {
    super(FRESH);
  }

  /** Shows the entry's annotations and follows the "annotation" changes of its world; answers the unsubscribe. */
  open(worldId: string, entryId: string | undefined): () => void {
    const same = this.state.worldId === worldId && this.state.entryId === (entryId ?? '');
    // Another entry starts with an empty form and the open list, as a freshly opened page does.
    this.set(same ? this.state : { ...FRESH, worldId, entryId: entryId ?? '', focusTick: this.state.focusTick });
    void this.reload();
    if (!entryId) return () => undefined;
    return subscribeCoalesced({ worldId: () => this.state.worldId, kinds: ['annotation', 'entry'], onReload: () => void this.reload() });
  }

  async reload(): Promise<void> {
    const mine = ++this.request;
    const { worldId, entryId } = this.state;
    if (!entryId) {
      this.set({ ...this.state, panel: null, loading: false });
      return;
    }
    this.set({ ...this.state, loading: true });
    try {
      const panel = await entryEditor.annotationPanel({ worldId, entryId });
      if (mine === this.request) this.set({ ...this.state, panel, loading: false });
    } catch (error) {
      console.warn('[EntryAnnotationStore] load failed:', error);
      if (mine === this.request) this.set({ ...this.state, loading: false });
    }
  }

  setPosition(position: AnnotationPosition, firstFieldKey: string): void {
    // Choosing the field position picks the first field when none is chosen yet.
    const fieldKey = position === 'field' && !this.state.fieldKey ? firstFieldKey : this.state.fieldKey;
    this.set({ ...this.state, position, fieldKey });
  }

  setFieldKey(fieldKey: string): void {
    this.set({ ...this.state, fieldKey });
  }

  setKind(kind: string): void {
    this.set({ ...this.state, kind });
  }

  setContent(content: string): void {
    this.set({ ...this.state, content });
  }

  setFilter(filter: AnnotationFilter): void {
    this.set({ ...this.state, filter });
  }

  /** A field card's "批注": that field, the open list, and the section in view. */
  focusField(fieldKey: string): void {
    this.set({ ...this.state, position: 'field', fieldKey, filter: 'open', focusTick: this.state.focusTick + 1 });
  }

  /** The career section's "批注". */
  focusCareer(): void {
    this.set({ ...this.state, position: 'career', filter: 'open', focusTick: this.state.focusTick + 1 });
  }

  async add(notify: Notify): Promise<void> {
    const { worldId, entryId, position, fieldKey, kind, content } = this.state;
    if (!entryId) return notify.warning({ title: '请先保存条目', description: '保存条目后才能添加创作批注。' });
    if (!content.trim()) return notify.warning({ title: '批注内容为空', description: '先写下需要记录的备注、待确认点或灵感。' });
    if (position === 'field' && !fieldKey) return notify.warning({ title: '请选择填写项', description: '字段级批注需要先选择一个填写项。' });
    const change = await this.write(
      () => entryEditor.createAnnotation({ worldId, entryId, position, fieldKey: position === 'field' ? fieldKey : undefined, kind, content }),
      notify,
    );
    if (!change) return;
    this.set({ ...this.state, content: '', filter: 'open' });
    const description = position === 'field' ? '字段批注已保存。' : position === 'career' ? '职业与身份批注已保存。' : '条目批注已保存。';
    notify.success({ title: '已添加批注', description });
  }

  async setStatus(id: string, status: 'open' | 'resolved', notify: Notify): Promise<void> {
    const { worldId, entryId } = this.state;
    const change = await this.write(() => entryEditor.setAnnotationStatus({ worldId, entryId, id, status }), notify);
    if (!change?.action) return;
    if (status === 'resolved') notify.success({ title: '批注已完成', description: '这条批注会收进已完成。' });
    else notify.success({ title: '批注已重新打开', description: '这条批注回到未处理列表。' });
  }

  async remove(id: string, notify: Notify): Promise<void> {
    const { worldId, entryId } = this.state;
    const change = await this.write(() => entryEditor.deleteAnnotation({ worldId, entryId, id }), notify);
    if (change) notify.success({ title: '已删除批注', description: '这条本地批注已移除。' });
  }

  /** One write; the panel it answers replaces the shown one. A failure leaves the list as it was. */
  private async write(call: () => Promise<AnnotationPanelChange>, notify: Notify): Promise<AnnotationPanelChange | null> {
    ++this.request;
    this.set({ ...this.state, busy: true });
    try {
      const change = await call();
      this.set({ ...this.state, panel: change.panel, busy: false, loading: false });
      return change;
    } catch (error) {
      console.warn('[EntryAnnotationStore] write failed:', error);
      this.set({ ...this.state, busy: false });
      notify.error({ title: '批注没有保存成功', description: '请稍后重试。', duration: ERROR_SECONDS });
      return null;
    }
  }
}
