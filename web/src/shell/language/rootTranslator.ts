// Keeps the rendered interface in the current language: every text node and four attributes, in the
// application root and in the popups the widget pack renders outside it. User input is never touched.
import type { LanguageService } from './languageService';

const TRANSLATED_ATTRIBUTES = ['placeholder', 'aria-label', 'title', 'alt'] as const;
const SKIPPED_ELEMENTS = new Set(['SCRIPT', 'STYLE', 'CODE', 'PRE', 'NOSCRIPT']);

interface Remembered {
  source: string;
  rendered: string;
}

export class RootTranslator {
  private readonly texts = new WeakMap<Text, Remembered>();
  private readonly attributes = new WeakMap<Element, Map<string, Remembered>>();
  private readonly observer: MutationObserver;
  private walking = false;
  private rewalkQueued = false;
  private readonly stopWatchingLanguage: () => void;

  constructor(
    private readonly root: Element,
    private readonly language: LanguageService,
  ) {
    this.observer = new MutationObserver((records) => this.onMutations(records));
    this.stopWatchingLanguage = language.subscribe(() => this.queueRewalk());
  }

  start(): void {
    this.walk(this.root);
    this.observer.observe(this.root, {
      subtree: true,
      childList: true,
      characterData: true,
      attributes: true,
      attributeFilter: [...TRANSLATED_ATTRIBUTES],
    });
  }

  stop(): void {
    this.observer.disconnect();
    this.stopWatchingLanguage();
  }

  private queueRewalk(): void {
    if (this.rewalkQueued) return;
    this.rewalkQueued = true;
    queueMicrotask(() => {
      this.rewalkQueued = false;
      this.walk(this.root);
    });
  }

  private onMutations(records: MutationRecord[]): void {
    if (this.walking) return;
    for (const r of records) {
      if (r.type === 'childList') r.addedNodes.forEach((n) => this.walk(n));
      else if (r.type === 'characterData' && r.target instanceof Text) this.translateText(r.target);
      else if (r.type === 'attributes' && r.target instanceof Element && r.attributeName) {
        if (!this.isSkipped(r.target)) this.translateAttribute(r.target, r.attributeName);
      }
    }
    // Our own writes come back as mutation records; drop them so they are not handled twice.
    this.observer.takeRecords();
  }

  private walk(node: Node): void {
    const wasWalking = this.walking;
    this.walking = true;
    try {
      this.visit(node);
    } finally {
      this.walking = wasWalking;
    }
    if (!wasWalking) this.observer.takeRecords();
  }

  private visit(node: Node): void {
    if (node instanceof Text) {
      if (node.parentElement && !this.isSkipped(node.parentElement) && !isInputText(node.parentElement)) {
        this.translateText(node);
      }
      return;
    }
    if (!(node instanceof Element) || this.isSkippedElement(node)) return;
    for (const name of TRANSLATED_ATTRIBUTES) {
      if (node.hasAttribute(name)) this.translateAttribute(node, name);
    }
    for (let child = node.firstChild; child; child = child.nextSibling) this.visit(child);
  }

  private translateText(node: Text): void {
    if (node.parentElement && (this.isSkipped(node.parentElement) || isInputText(node.parentElement))) return;
    const value = node.data;
    const remembered = this.texts.get(node);
    // The page changed the text since we last rendered it: that is the new source.
    const source = remembered && remembered.rendered === value ? remembered.source : value;
    const rendered = this.language.translate(source);
    this.texts.set(node, { source, rendered });
    if (rendered !== value) node.data = rendered;
  }

  private translateAttribute(el: Element, name: string): void {
    const value = el.getAttribute(name);
    if (value === null) return;
    let perElement = this.attributes.get(el);
    if (!perElement) {
      perElement = new Map();
      this.attributes.set(el, perElement);
    }
    const remembered = perElement.get(name);
    const source = remembered && remembered.rendered === value ? remembered.source : value;
    const rendered = this.language.translate(source);
    perElement.set(name, { source, rendered });
    if (rendered !== value) el.setAttribute(name, rendered);
  }

  private isSkippedElement(el: Element): boolean {
    return SKIPPED_ELEMENTS.has(el.tagName) || el.hasAttribute('data-i18n-ignore');
  }

  /** True when the element or one of its ancestors below the root is excluded. */
  private isSkipped(el: Element): boolean {
    for (let e: Element | null = el; e && e !== this.root.parentElement; e = e.parentElement) {
      if (this.isSkippedElement(e)) return true;
    }
    return false;
  }
}

function isInputText(el: Element): boolean {
  return el.tagName === 'TEXTAREA' || el.tagName === 'INPUT' || (el as HTMLElement).isContentEditable === true;
}
